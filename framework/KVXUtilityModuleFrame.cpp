/*
 * Fills a module frame's tool bar from the UI configuration and later refreshes the state of its
 * actions. initialize() starts the fill: CustomActions looks up the entry by the frame's name, has
 * the configuration create the actions and passes them in order to placeAction, which hands them
 * to the container and the tool bar. Ownership is settled on the way: an action the container
 * accepts stays with it, and one that was not taken is deleted here. updateActions works from the
 * container's content alone.
 */
#include "KVXUtilityModuleFrame.h"

#include "IVNLActionContainer.h"
#include "IVNLToolBar.h"
#include "KVXUiConfig.h"
#include "VNLXMLNode.h"
#include "hxBaseAction.h"

#include <QAction>

namespace {

// The display switches of a frame's configuration entry.
struct DisplaySwitches
{
    bool showGroupName = true;
    bool showActionName = true;
    bool showTooltips = false;
};

// Puts one configured action on the tool bar. False when the container refused an ordinary action;
// taken tells whether the container now owns the action.
bool placeAction(QWidget* frame, IVNLActionContainer* container, IVNLToolBar* toolBar,
                 const DisplaySwitches& switches, hxBaseAction* action, bool& taken)
{
    // Set before any branch, so that every path that does not hand the action over leaves the
    // deletion to the caller.
    taken = false;
    const QString page = action->getPageName();
    // With group names hidden, a single space stands for every group: "Edit" and "View" on one
    // page both arrive at the tool bar as " ".
    const QString group = switches.showGroupName ? action->getGroupName() : QStringLiteral(" ");
    switch (action->actionType()) {
    case hxBaseAction::SeparatorAction:
        toolBar->addSeparator(page, group, QString(), false, false);
        return true;
    case hxBaseAction::SpacerAction:
        // A spacer that has no widget or is refused is merely skipped; unlike a refused ordinary
        // action it does not stop the ones after it.
        if (action->getWidget() && container->addAction(action)) {
            taken = true;
            toolBar->addWidget(page, group, action->getWidget());
        }
        return true;
    case hxBaseAction::OrdinaryAction:
        if (!switches.showActionName)
            action->setCaption(QString());
        if (!container->addAction(action))
            return false;
        taken = true;
        if (QAction* qAction = action->qAction())
            frame->addAction(qAction);
        // The tool bar gets the action's name, not its pointer. Unless a subclass overrides
        // getName() this is the class name, so two actions of one class arrive under the same
        // name.
        toolBar->addAction(page, group, action->getName(), action->getParentName(),
                           Qt::ToolButtonTextUnderIcon, 0, QString(), false);
        return true;
    default:
        return true;
    }
}

} // namespace

KVXUtilityModuleFrame::KVXUtilityModuleFrame() : VNLFrame() {}

void KVXUtilityModuleFrame::initialize()
{
    // The result is not looked at: a frame without a configuration entry still initializes, only
    // without configured actions.
    CustomActions();
}

bool KVXUtilityModuleFrame::CustomActions()
{
    IVNLToolBar* toolBar = getToolBar();
    if (!toolBar)
        return false;
    KVXUiConfig* config = KVXUiConfig::getInstance();
    VNLXMLNode entry;
    DisplaySwitches switches;
    if (!config->findFrame(getFrameName(), entry, switches.showGroupName, switches.showActionName,
                           switches.showTooltips))
        return false;
    QList<hxBaseAction*> actions;
    if (!config->createActions(entry, actions))
        return false;
    IVNLActionContainer* container = getActionContainer();
    // Without a container nothing can be placed, but the loop still has to run to delete the
    // created actions.
    bool filled = container != nullptr;
    for (hxBaseAction* action : qAsConst(actions)) {
        bool taken = false;
        // Once false, this stays false. If B is refused among A, B and C, then A stays placed, B
        // and C are deleted and the method returns false.
        if (filled)
            filled = placeAction(this, container, toolBar, switches, action, taken);
        // Separators, skipped and refused actions, and those after a refusal belong to nobody else.
        if (!taken)
            delete action;
    }
    return filled;
}

void KVXUtilityModuleFrame::updateActions()
{
    IVNLActionContainer* container = getActionContainer();
    if (!container)
        return;
    for (int i = 0; i < container->count(); ++i) {
        // Entries of the container that are not hxBaseAction objects have no query methods and are
        // passed over.
        auto* action = dynamic_cast<hxBaseAction*>(container->action(i));
        if (!action)
            continue;
        action->setEnable(action->QueryEnable());
        action->setVisible(action->QueryVisible());
    }
}
