#pragma once

#include <QString>

class KVXDialogUIBase;
class KVXFormHelper;
class KVXPushButton;
class QHBoxLayout;
class QLabel;
class QLayout;
class QVBoxLayout;
class QWidget;

// Pieces that the message boxes share: icon and text labels, their row and the message column.
namespace KVXMessageLayout {

QLabel* makeIconLabel(QWidget* parent);
QLabel* makeTextLabel(QWidget* parent, const QString& family);
// Alignment, links, word wrap and size of a message text.
void setUpTextLabel(QLabel* label);
QHBoxLayout* makeContentRow(QLabel* icon, QLabel* text);
// margins 20, 0, 20, 26: a stretch, the content row, two stretches, the button row.
void fillMessageColumn(QWidget* area, QHBoxLayout* contentRow, QLayout* buttonRow);
// The upper part of the boxes with details: icon, text, a details button and OK (already translated
// texts), the focus on OK or on the details button.
struct DetailsTop
{
    QLabel* icon = nullptr;
    QLabel* text = nullptr;
    KVXPushButton* details = nullptr;
    KVXPushButton* ok = nullptr;
};
DetailsTop buildDetailsTop(QWidget* area, const QString& family, const QString& detailsText,
                           const QString& okText, bool focusOk);
// Title, no resizing, no minimise and maximise buttons, no line under the title.
void setUpTitle(KVXFormHelper* helper, const QString& title);
// Window title, width limit, title bar and the outer layout of the boxes with details.
QVBoxLayout* setUpDetailsBox(KVXDialogUIBase* box, const QString& title);
// Shows the image at path in label; a missing file leaves the label empty and is reported once.
void showImage(QLabel* label, const QString& path);

} // namespace KVXMessageLayout
