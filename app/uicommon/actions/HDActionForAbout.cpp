#include "actions/HDActionForAbout.h"

#include "KVXUtilityAboutFrame.h"

#include <QPointer>

HDActionForAbout::HDActionForAbout(const QString& caption, const QString& iconFile,
                                   VNLActionContainer* container, QWidget* parent)
    : HDBaseAction(caption, iconFile, container, parent)
{
}

bool HDActionForAbout::doAction()
{
    // Over the application's main window; the command's own widget stands in before there is one. That
    // window may close while the box runs, and its child box with it.
    QPointer<KVXUtilityAboutFrame> about = new KVXUtilityAboutFrame(dialogOwner());
    about->exec();
    delete about.data();
    return true;
}
