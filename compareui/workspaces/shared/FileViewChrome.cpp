/*
 * Builds the widgets around a file view: a page with an open button, and a title bar with label
 * and close button. Both builders find their icons through imageFile and hand the inner widgets
 * back through reference parameters, so the caller can connect them.
 */
#include "workspaces/shared/FileViewChrome.h"

#include "KVXPushButton.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace FileViewChrome {

QString imageFile(const QString& folder, const QString& name, const QString& fallback)
{
    // The two strings are joined as they are, so the folder must end with a separator: "images/"
    // and "a.png" give "images/a.png". The fallback is returned without a check that it exists.
    const QString installed = folder + name;
    return QFileInfo::exists(installed) ? installed : QStringLiteral(":/workspaces/images/") + fallback;
}

QWidget* makeEmptyPage(QWidget* owner, const QString& images, KVXPushButton*& openButton)
{
    openButton = new KVXPushButton(owner, KVXPushButtonImage);
    openButton->setObjectName(QStringLiteral("KVXPushButton_0"));
    openButton->setFixedSize(64, 64);
    openButton->setStyleSheet(
        QStringLiteral("border-image:url(%1);").arg(imageFile(images, "icon_files.png", "icon_files.png")));
    openButton->setToolTip(QObject::tr("Open File"));

    auto* page = new QWidget(owner);
    page->setStyleSheet(QStringLiteral("background-color:rgb(180, 180, 180)"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The layout moves the button from owner to page, so it is deleted with the page.
    layout->addWidget(openButton, 0, Qt::AlignCenter);
    return page;
}

QWidget* makeTitleBar(QWidget* owner, const QString& images, const TitleBarLook& look, bool showClose,
                      KVXPushButton*& closeButton, QLabel*& fileLabel)
{
    closeButton = new KVXPushButton(owner, KVXPushButtonImage);
    // Looked up once, as it serves three of the five icons.
    const QString closeImage = imageFile(images, look.closeIcon, look.closeFallback);
    closeButton->setButtonIcon(closeImage, imageFile(images, "icon_close_hover.png", "icon_close_hover.png"),
                               imageFile(images, "icon_close_pressed.png", "icon_close_pressed.png"),
                               closeImage, closeImage);

    fileLabel = new QLabel(owner);
    fileLabel->setStyleSheet(look.labelStyle);

    auto* bar = new QWidget(owner);
    bar->setStyleSheet(look.barStyle);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 5, 8, 0);
    row->setSpacing(0);
    row->addWidget(fileLabel, 0, Qt::AlignLeft);
    row->addWidget(closeButton, 0, Qt::AlignRight);
    // A hidden button takes no room in the row.
    closeButton->setVisible(showClose);
    return bar;
}

} // namespace FileViewChrome
