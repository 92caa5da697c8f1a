#include "actions/HDActionForAbout.h"

#include "KVXUtilityAboutFrame.h"

HDActionForAbout::HDActionForAbout(const QString& caption, const QString& iconFile,
                                   VNLActionContainer* container, QWidget* parent)
    : HDBaseAction(caption, iconFile, container, parent)
{
}

bool HDActionForAbout::doAction()
{
    // Over the application's main window; the command's own widget stands in before there is one.
    KVXUtilityAboutFrame about(dialogOwner());
    about.exec();
    return true;
}
