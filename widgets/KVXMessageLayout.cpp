/*
 * Builds the parts that the message boxes share, as free functions that keep no state between
 * calls. setUpDetailsBox() prepares the dialog and hands back its outer layout; buildDetailsTop()
 * makes the labels and buttons and lays them out through makeContentRow() and fillMessageColumn().
 * The labels start out empty, so the caller fills them afterwards, with showImage() for the icon.
 * Widgets belong to the parent passed in and layouts to the widget they are installed on, so
 * callers delete nothing.
 */
#include "KVXMessageLayout.h"

#include "KVXDialogUIBase.h"
#include "KVXFormHelper.h"
#include "KVXPushButton.h"
#include "KVXWidgetsLog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace KVXMessageLayout {

QLabel* makeIconLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setMaximumSize(45, 45);
    return label;
}

void setUpTextLabel(QLabel* label)
{
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // QLabel then opens a clicked link itself and does not emit linkActivated().
    label->setOpenExternalLinks(true);
    label->setWordWrap(true);
    label->adjustSize();
}

QLabel* makeTextLabel(QWidget* parent, const QString& family)
{
    auto* label = new QLabel(parent);
    QFont font(family);
    font.setPointSize(12);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color:#696969;"));
    setUpTextLabel(label);
    return label;
}

QHBoxLayout* makeContentRow(QLabel* icon, QLabel* text)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(icon);
    row->addWidget(text);
    return row;
}

void fillMessageColumn(QWidget* area, QHBoxLayout* contentRow, QLayout* buttonRow)
{
    // Installs the layout on area, which must not have one yet; both rows become its children. Two
    // of the three stretches lie below the content row, so the message sits above the middle of
    // the free space.
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(20, 0, 20, 26);
    column->addStretch();
    column->addLayout(contentRow);
    column->addStretch();
    column->addStretch();
    column->addLayout(buttonRow);
}

DetailsTop buildDetailsTop(QWidget* area, const QString& family, const QString& detailsText,
                           const QString& okText, bool focusOk)
{
    DetailsTop top;
    top.icon = makeIconLabel(area);
    top.text = makeTextLabel(area, family);
    top.details = new KVXPushButton(area, KVXPushButtonDefault);
    top.details->setText(detailsText);
    top.details->setFixedHeight(30);
    top.ok = new KVXPushButton(area, KVXPushButtonNormal);
    top.ok->setText(okText);
    top.ok->setFixedHeight(30);
    // Focus is set before the window is shown, so it decides which button the keyboard reaches
    // first. Neither button is connected here; that is left to the caller.
    if (focusOk)
        top.ok->setFocus();
    else
        top.details->setFocus();

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(15);
    buttonRow->addStretch();
    buttonRow->addStretch();
    buttonRow->addWidget(top.details);
    buttonRow->addWidget(top.ok);
    fillMessageColumn(area, makeContentRow(top.icon, top.text), buttonRow);
    return top;
}

void setUpTitle(KVXFormHelper* helper, const QString& title)
{
    helper->setTitle(title);
    helper->setResize(false);
    helper->setMaximumVisible(false);
    helper->setMinimumVisible(false);
    helper->setHorizontalLineVisible(false);
}

QVBoxLayout* setUpDetailsBox(KVXDialogUIBase* box, const QString& title)
{
    box->setWindowTitle(title);
    box->setMaximumWidth(416);
    setUpTitle(box->getFormHelperPtr(), title);
    box->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(box->widCenterContent());
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);
    return layout;
}

void showImage(QLabel* label, const QString& path)
{
    const QPixmap pixmap(path);
    if (pixmap.isNull())
        qCWarning(lcKvxWidgets) << "message image not found:" << path;
    // A null pixmap is set as well: it clears the label, so an earlier image cannot stay beside a
    // new message.
    label->setPixmap(pixmap);
}

} // namespace KVXMessageLayout
