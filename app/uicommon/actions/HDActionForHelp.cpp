#include "actions/HDActionForHelp.h"

#include "VNLPaths.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

HDActionForHelp::HDActionForHelp(const QString& caption, const QString& iconFile,
                                 VNLActionContainer* container, QWidget* parent)
    : HDBaseAction(caption, iconFile, container, parent)
{
}

bool HDActionForHelp::doAction()
{
    const QString path = exePath() + QStringLiteral("HELP.pdf");
    if (!QFile::exists(path))
        return true;
    // The desktop's handler opens it; a handler that fails is not reported, as the command always succeeds.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return true;
}
