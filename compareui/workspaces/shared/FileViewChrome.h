#pragma once

#include <QString>

class KVXPushButton;
class QLabel;
class QWidget;

// The parts both kinds of file view share: the empty page with its open button and the title bar with
// the file name and a close button. The views connect the buttons themselves.
namespace FileViewChrome {

// An image of the product's image folder, or our own copy (fallback, a name in the views' resources)
// when the installation has none.
QString imageFile(const QString& folder, const QString& name, const QString& fallback);

// A 64 x 64 open button centred on a grey page.
QWidget* makeEmptyPage(QWidget* owner, const QString& images, KVXPushButton*& openButton);

struct TitleBarLook
{
    QString closeIcon;
    QString closeFallback;
    QString barStyle;
    QString labelStyle;
};

// The file name on the left, the close button (shown as asked) on the right.
QWidget* makeTitleBar(QWidget* owner, const QString& images, const TitleBarLook& look, bool showClose,
                      KVXPushButton*& closeButton, QLabel*& fileLabel);

} // namespace FileViewChrome
