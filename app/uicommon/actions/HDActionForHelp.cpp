#include "actions/HDActionForHelp.h"

#include "VNLPaths.h"
#include "actions/HDHelpDocument.h"

HDActionForHelp::HDActionForHelp(const QString& caption, const QString& iconFile,
                                 VNLActionContainer* container, QWidget* parent)
    : HDBaseAction(caption, iconFile, container, parent)
{
}

bool HDActionForHelp::doAction()
{
    // The command succeeds whatever happens; a help file that cannot be shown is told in a message.
    HDHelpDocument::show(exePath() + QStringLiteral("HELP.pdf"), dialogOwner());
    return true;
}
