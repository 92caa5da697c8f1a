/*
 * Holds what the compare frames share: the docked panels, the ribbon commands and the way commands
 * reach the workspace. The panels are adopted first, then initialize docks them by their window
 * titles, and makeActions fills the action members that the command slots read. A command slot
 * reads the checked state of its action, passes it to a dock or the workspace, and reports the use
 * to the collector. Action members may be null, since a frame need not have a row for each of
 * them, so the code tests them before use.
 */
#include "workspaces/shared/CompareFrameBase.h"

#include "ContravaRibbonStatusBar.h"
#include "IVNLFrameLayout.h"
#include "IVNLToolBar.h"
#include "KVXCollector.h"
#include "KVXDockableWidget.h"
#include "KVXStyleHelper.h"
#include "KVXUtilityAboutFrame.h"
#include "KVXUtilityApp.h"
#include "VNLAction.h"
#include "VNLActionContainer.h"
#include "hxBizEngine.h"
#include "hxFrameDockArea.h"
#include "model/ICadEdo.h"
#include "workspaces/shared/CompareFileCheck.h"
#include "workspaces/shared/CompareWidgetsBase.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GLayerForm.h"
#include "workspaces/shared/HDCompareLogWidget.h"
#include "workspaces/shared/HDFrameIcons.h"
#include "workspaces/shared/VNLToolBar.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

// Buttons and the Show File boxes are added under this same page name, so that they land on one
// ribbon page.
const QString ComparePageName = QStringLiteral("COMPARE");

} // namespace

CompareFrameBase::CompareFrameBase() : VNLModuleGroupFrame() {}

CompareFrameBase::~CompareFrameBase() = default;

// Must run before initialize, which reads the window titles of the panels stored here. The log
// widget may be null: the code that uses it tests for that.
void CompareFrameBase::adoptPanels(GLayerForm* layers, GDiffItemForm* differences, QWidget* properties,
                                   QWidget* parameters, CompareWidgetsBase* workspace,
                                   HDCompareLogWidget* log)
{
    m_layerPanel = layers;
    m_differencePanel = differences;
    m_propertyPanel = properties;
    m_parameterPanel = parameters;
    m_workspace = workspace;
    m_logWidget = log;
    connect(layers, &GLayerForm::layerChanged, this, &CompareFrameBase::onLayerVisibleChanged);
    connect(differences, &GDiffItemForm::zoomToEdoBox, this, &CompareFrameBase::onZoomToEdo);
    connect(differences, &GDiffItemForm::checkedChanged, this, &CompareFrameBase::onDiffItemCheckedChanged);
    connect(differences, &GDiffItemForm::highlightChanged, this,
            &CompareFrameBase::onDiffItemHighlightChanged);
    // Outside the program (tests, tools) there is no engine to hear.
    if (KVXUtilityApp* app = KVXUtilityApp::current()) {
        // The connection is unique, so adopting panels a second time does not make one login call
        // the slot twice.
        if (hxBizEngine* engine = app->getBizEngine())
            connect(engine, &hxBizEngine::sigLoginFinished, this, &CompareFrameBase::slotLoginFinished,
                    Qt::UniqueConnection);
    }
    applySkin(this);
}

void CompareFrameBase::applySkin(QWidget* widget)
{
    KVXStyleHelper::getInstance()->setStyle(widget, QStringLiteral("default"));
}

// A null action counts as unchecked, so callers can pass a member that no row has filled.
bool CompareFrameBase::isChecked(VNLAction* action)
{
    return action && action->isChecked();
}

// Finds only commands whose row names a member to keep them in; the others are not put in
// m_actions. Gives null when no name matches.
VNLAction* CompareFrameBase::frameAction(const QString& name) const
{
    for (VNLAction* action : m_actions) {
        if (action->getName() == name)
            return action;
    }
    return nullptr;
}

// ---- framework overrides ----

void CompareFrameBase::registerFrameFactory() {}

IVNLFrameLayout* CompareFrameBase::createFrameLayout()
{
    return nullptr;
}

IVNLFrameNavigator* CompareFrameBase::createFrameNavigator()
{
    return nullptr;
}

IVNLToolBar* CompareFrameBase::createToolBar()
{
    // Without a ribbon (a frame made outside a document window) the commands go on a tool bar on top.
    return VNLToolBar::createFrameToolBar(this);
}

bool CompareFrameBase::getFreeOnChange()
{
    return false;
}

// Activation shows this field and deactivation hides it, so both must get the same answer.
int CompareFrameBase::legendField() const
{
    return ContravaRibbonStatusBar::CompareLegendField;
}

void CompareFrameBase::doActivate()
{
    // Its own legend only: a frame of the other kind that went without being deactivated (closed while
    // it was current) would otherwise leave its legend beside this one.
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar())) {
        // Goes over both legend fields: the frame's own is switched on and the other one off in
        // the same pass.
        for (int field : {int(ContravaRibbonStatusBar::CompareLegendField),
                          int(ContravaRibbonStatusBar::FileLegendField)})
            bar->setStatusVisible(field, field == legendField());
    }
    VNLModuleGroupFrame::doActivate();
    showEntryInTheList();
}

void CompareFrameBase::doDeactivate()
{
    keepEntryOfTheList();
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->setStatusVisible(legendField(), false);
    VNLModuleGroupFrame::doDeactivate();
}

// The two values are handed back to the log by showEntryInTheList at the next activation. Without
// a log widget they become empty ones.
void CompareFrameBase::keepEntryOfTheList()
{
    // While the frame was active the list showed what it shows.
    m_listRecord = m_logWidget ? m_logWidget->getCurrentRecord() : HDCompareRecord();
    m_listRun = m_logWidget ? m_logWidget->getCurrent() : HDCompareInfo();
}

void CompareFrameBase::showEntryInTheList()
{
    if (!m_logWidget || !m_workspace)
        return;
    // Kept of the pair the views show, and still listed (another tab may have deleted it meanwhile).
    const QStringList files = m_workspace->openedFiles();
    // Any other number of open files is no pair, and the log then gets two empty paths.
    const bool pair = files.size() == 2;
    m_logWidget->showEntryOfPair(m_listRecord, m_listRun, pair ? files[0] : QString(),
                                 pair ? files[1] : QString());
}

// Without a layout the area is not placed here and stays a plain child of the frame.
// createFrameLayout in this class gives none.
void CompareFrameBase::placeDockArea(hxFrameDockArea* area)
{
    if (IVNLFrameLayout* layout = getFrameLayout())
        layout->addWidget(area);
}

// Every panel is registered before the dock layout is applied, and visibility is set only after
// that, so that the start state has the last word over the layout.
void CompareFrameBase::initialize()
{
    createGroupFile();
    m_dockArea = new hxFrameDockArea(this);
    const QList<QPair<QWidget*, hxFrameDock::dockType>> docks = {{m_differencePanel, hxFrameDock::Right},
                                                                 {m_layerPanel, hxFrameDock::Right},
                                                                 {m_propertyPanel, hxFrameDock::Right},
                                                                 {m_parameterPanel, hxFrameDock::Right},
                                                                 {m_workspace, hxFrameDock::CentralTop}};
    // The window title is the key of a dock: the visibility calls below, showDock and onDockClosed
    // find it by that title. Each panel therefore needs its own title before this point, and must
    // keep it afterwards.
    for (const auto& dock : docks)
        m_dockArea->registerDockWidget(dock.first->windowTitle(),
                                       m_dockArea->createDockableWidget(dock.first, m_dockArea), dock.second,
                                       false);
    m_dockArea->applyDockLayout();
    placeDockArea(m_dockArea);
    connect(m_dockArea, &hxFrameDockArea::dockWidgetClosed, this, &CompareFrameBase::onDockClosed);

    const DockStart start = dockStart();
    const QList<QPair<QWidget*, bool>> shown = {{m_differencePanel, start.differences},
                                                {m_layerPanel, start.layers},
                                                {m_propertyPanel, start.properties},
                                                {m_workspace, true},
                                                {m_parameterPanel, start.parameters}};
    // The workspace is shown whatever the start state says; the other four panels follow
    // dockStart.
    for (const auto& panel : shown)
        m_dockArea->setDockWidgetVisible(panel.first->windowTitle(), panel.second, false);
    m_dockArea->setDockWidgetTitleVisible(m_differencePanel->windowTitle(), start.differenceTitle);
    for (QWidget* panel : {static_cast<QWidget*>(m_layerPanel), m_propertyPanel, m_parameterPanel})
        m_dockArea->setDockWidgetTitleVisible(panel->windowTitle(), true);
}

// ---- the ribbon ----

void CompareFrameBase::makeActions(const QList<ActionRow>& rows)
{
    for (const ActionRow& row : rows) {
        // This row stands for the two check boxes, not for a command: no action is made, and only
        // its group is used.
        if (row.name == ShowFileBoxes) {
            makeShowFileBoxes(QString::fromLatin1(row.group));
            continue;
        }
        VNLAction* action = addAction(QString::fromLatin1(row.name), tr(row.caption), QString(), QString());
        if (row.slot)
            connect(action, qOverload<bool>(&VNLAction::triggered), this, row.slot);
        if (row.checkable) {
            action->setCheckable(true);
            action->setChecked(row.checked);
        }
        if (!row.slot)
            action->setVisible(false); // a placeholder: holds a place in the ribbon, never shown
        if (IVNLToolBar* bar = getToolBar())
            bar->addAction(ComparePageName, QString::fromLatin1(row.group), action->getName(), QString(),
                           row.buttonStyle, 0, QString(), false);
        if (row.icon)
            action->setIcon(HDFrameIcons::icon(QString::fromLatin1(row.icon)));
        // The row names the member that receives the action, which is how the slots and
        // updateActions later reach it. A row without one still gets its button but cannot be
        // found through frameAction.
        if (row.field) {
            this->*row.field = action;
            m_actions.append(action);
        }
    }
    // Runs after the last row, when the overlay action and the commands that depend on it have
    // been made.
    updateActions();
}

void CompareFrameBase::makeShowFileBoxes(const QString& group)
{
    auto* boxes = new QWidget(this);
    boxes->setObjectName(QStringLiteral("dwgshowf"));
    auto* column = new QVBoxLayout(boxes);
    m_showFile1 = new QCheckBox(tr("Show File 1"), boxes);
    m_showFile2 = new QCheckBox(tr("Show File 2"), boxes);
    for (QCheckBox* box : {m_showFile1, m_showFile2}) {
        // Checked before the signals are connected below, so that building the boxes does not
        // report a change to the frame.
        box->setChecked(true);
        column->addWidget(box);
    }
    connect(m_showFile1, &QCheckBox::stateChanged, this, [this](int state) { showFileChanged(1, state); });
    connect(m_showFile2, &QCheckBox::stateChanged, this, [this](int state) { showFileChanged(2, state); });
    applySkin(boxes);
    // On the frame's tool bar, ribbon or plain; a frame without one keeps the boxes out of sight.
    if (IVNLToolBar* bar = getToolBar())
        bar->addWidget(ComparePageName, group, boxes);
    else
        boxes->hide();
}

// Any file number other than 1 means the second file. The box made here and the ribbon's box for
// the same file are kept equal by showFileChanged.
QCheckBox* CompareFrameBase::makeToolBarShowFileBox(int file, QWidget* parent)
{
    QPointer<QCheckBox>& slot = file == 1 ? m_barShowFile1 : m_barShowFile2;
    QCheckBox* ribbonBox = file == 1 ? m_showFile1 : m_showFile2;
    // The QPointer is already null if the bar has deleted the old box with its other children, and
    // deleting null does nothing.
    delete slot.data();
    auto* box = new QCheckBox(file == 1 ? tr("Show File 1") : tr("Show File 2"), parent);
    // A bar filled again gets new boxes; they start as the ribbon's show.
    box->setChecked(!ribbonBox || ribbonBox->isChecked());
    // Connected after the start state is set, so that filling a bar does not count as a click.
    connect(box, &QCheckBox::stateChanged, this, [this, file](int state) { showFileChanged(file, state); });
    applySkin(box);
    slot = box;
    return box;
}

// Both boxes of a file report here, whichever was clicked. Clicking box 1 on the tool bar, for
// example, sets box 1 of the ribbon to the same state, and then the state of both files is applied
// once.
void CompareFrameBase::showFileChanged(int file, int state)
{
    for (QCheckBox* box :
         {file == 1 ? m_showFile1 : m_showFile2, file == 1 ? m_barShowFile1.data() : m_barShowFile2.data()}) {
        if (box && box->checkState() != state) {
            // Without the blocker, setting the twin box would emit stateChanged and enter this
            // method again, applying the files twice for one click.
            const QSignalBlocker blocker(box);
            box->setCheckState(static_cast<Qt::CheckState>(state));
        }
    }
    // The ribbon's boxes can be read even when the tool bar's was clicked, because the loop has
    // just brought them into line.
    applyShowFiles(m_showFile1 && m_showFile1->isChecked(), m_showFile2 && m_showFile2->isChecked());
}

// The align commands and the Show File boxes work on the overlay, so they are enabled only while
// its action is checked. Call this after each change of that action.
void CompareFrameBase::updateActions()
{
    const bool overlay = isChecked(m_overlayAction);
    for (VNLAction* action :
         {m_alignAction, m_alignUpAction, m_alignDownAction, m_alignLeftAction, m_alignRightAction}) {
        if (action && action->qAction())
            action->qAction()->setEnabled(overlay);
    }
    for (QCheckBox* box : {m_showFile1, m_showFile2, m_barShowFile1.data(), m_barShowFile2.data()}) {
        if (box)
            box->setEnabled(overlay);
    }
}

void CompareFrameBase::refreshActions()
{
    VNLModuleGroupFrame::refreshActions();
    // The container's refresh gives every command its own enabled flag back: the overlay rule wins.
    updateActions();
}

void CompareFrameBase::showCompareMenu(const QPoint& globalPos)
{
    if (!m_compareAction)
        return;
    // Made anew for each menu, so that it carries the caption, icon and enabled state the Compare
    // command has now.
    auto* action =
        new QAction(m_compareAction->getIcon(IVNLAction::SmallIcon), m_compareAction->getCaption(), this);
    action->setEnabled(m_compareAction->isEnabled());
    connect(action, &QAction::triggered, this, &CompareFrameBase::onCompare, Qt::UniqueConnection);
    QMenu menu(this);
    menu.addAction(action);
    // Blocks until the menu closes. A chosen Compare has run by then, so the action can be deleted
    // on the next line.
    menu.exec(globalPos);
    delete action;
}

// ---- modes ----

void CompareFrameBase::updateButtonState(int mode)
{
    // The mode is tested bit by bit. DragSelectMode alone gives false, true, false, so setting one
    // mode also unchecks the buttons of the other two.
    const bool pan = mode & PanMode;
    const bool dragSelect = mode & DragSelectMode;
    const bool align = mode & AlignMode;
    for (const auto& [action, checked] : {std::pair<VNLAction*, bool>{m_panAction, pan},
                                          {m_dragSelectAction, dragSelect},
                                          {m_alignAction, align}}) {
        if (action)
            action->setChecked(checked);
    }
    // The buttons are set first; the tool then gets the same three flags, so that buttons and tool
    // agree.
    applyToolMode(pan, dragSelect, align);
}

void CompareFrameBase::onPan()
{
    // Switching Pan off leaves no tool at all, whereas switching off Drag-Select or Align falls
    // back to Pan.
    updateButtonState(isChecked(m_panAction) ? PanMode : NoMode);
}

void CompareFrameBase::onDragSelect()
{
    sendEvent(QStringLiteral("Tool"), QStringLiteral("Drag-Select"));
    // Reads the state after the click: a first click checks the button and gives DragSelectMode, a
    // second one unchecks it and gives PanMode.
    updateButtonState(isChecked(m_dragSelectAction) ? DragSelectMode : PanMode);
}

void CompareFrameBase::onAlign()
{
    sendEvent(QStringLiteral("Tool"), QStringLiteral("Coincide"));
    updateButtonState(isChecked(m_alignAction) ? AlignMode : PanMode);
}

// ---- commands ----

void CompareFrameBase::sendEvent(const QString& category, const QString& action)
{
    KVXCollector::getInstance()->sendEvent(category, action, QMap<QString, QString>(), -1);
}

// Adds no labels here. runCompare calls it once the files have passed their check, and sends
// whatever labels it has put in the map with the usage event.
void CompareFrameBase::prepareCompare(QMap<QString, QString>&) {}

// Compare and Apply both come through here and differ only in the action name that is reported.
// When a file cannot be read, neither the event is sent nor the comparison started.
void CompareFrameBase::runCompare(const QString& action)
{
    // A file deleted or locked since it was opened: the user learns which and why.
    const QString problem = CompareFileCheck::problemOf(m_workspace->openedFiles());
    if (!problem.isEmpty()) {
        auto* box = new QMessageBox(QMessageBox::Warning, tr("Prompt"), problem, QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("compareFileProblem"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Unlike exec, open returns at once, so no nested event loop runs here. The box deletes
        // itself when closed, as the attribute above asks.
        box->open();
        return;
    }
    QMap<QString, QString> labels;
    // Comes before the event, which carries the labels filled in here, and before the comparison
    // itself.
    prepareCompare(labels);
    KVXCollector::getInstance()->sendEvent(QStringLiteral("Tool"), action, labels, -1);
    m_workspace->compare(true);
}

void CompareFrameBase::onCompare()
{
    runCompare(QStringLiteral("Compare"));
}

void CompareFrameBase::applyButtonClicked(bool)
{
    runCompare(QStringLiteral("Apply"));
}

void CompareFrameBase::applyButtonClicked()
{
    applyButtonClicked(false);
}

// Carries the state of the button over to the dock; onDockClosed does the reverse. The event is
// sent even when there is no dock area or button to act on.
void CompareFrameBase::showDock(QWidget* panel, VNLAction* toggle, const QString& eventAction)
{
    if (m_dockArea && toggle)
        m_dockArea->setDockWidgetVisible(panel->windowTitle(), toggle->isChecked(), false);
    sendEvent(QStringLiteral("Option"), eventAction);
}

// A dock closed by its own title bar would leave its button checked, and the next click would then
// only uncheck it. The workspace has no button and is not in the list.
void CompareFrameBase::onDockClosed(const QString& title)
{
    const QList<QPair<QWidget*, VNLAction*>> toggles = {{m_layerPanel, m_layerAction},
                                                        {m_differencePanel, m_differenceAction},
                                                        {m_propertyPanel, m_propertiesAction},
                                                        {m_parameterPanel, m_parametersAction}};
    for (const auto& toggle : toggles)
        if (toggle.first && toggle.second && toggle.first->windowTitle() == title)
            toggle.second->setChecked(false);
}

void CompareFrameBase::onLayer()
{
    showDock(m_layerPanel, m_layerAction, QStringLiteral("Layer"));
}

void CompareFrameBase::onDifference()
{
    showDock(m_differencePanel, m_differenceAction, QStringLiteral("Difference"));
}

void CompareFrameBase::onProperties()
{
    showDock(m_propertyPanel, m_propertiesAction, QStringLiteral("Properties"));
}

void CompareFrameBase::onParameters()
{
    showDock(m_parameterPanel, m_parametersAction, QStringLiteral("Parameters"));
}

void CompareFrameBase::onSideBySide()
{
    // One of the two parts is always shown: hiding the only one shows the other in its place.
    if (!isChecked(m_sideBySideAction) && m_overlayAction && !isChecked(m_overlayAction))
        showOverlay(true);
    // Comes after the overlay has been shown, so the two parts are not both hidden in between.
    m_workspace->setSideBySideVisible(isChecked(m_sideBySideAction));
    sendEvent(QStringLiteral("Tool"), QStringLiteral("2-UP"));
}

// The mirror of onSideBySide. With only the overlay on, unchecking it first checks and shows the
// side-by-side part, and then hides the overlay.
void CompareFrameBase::onOverlayView()
{
    if (!isChecked(m_overlayAction) && m_sideBySideAction && !isChecked(m_sideBySideAction)) {
        m_sideBySideAction->setChecked(true);
        m_workspace->setSideBySideVisible(true);
    }
    showOverlay(isChecked(m_overlayAction));
    sendEvent(QStringLiteral("Tool"), QStringLiteral("Overlay"));
}

// Sets the button as well as the part, because onSideBySide calls this without a click on the
// overlay button.
void CompareFrameBase::showOverlay(bool shown)
{
    if (m_overlayAction)
        m_overlayAction->setChecked(shown);
    m_workspace->setOverlayVisible(shown);
    // The offset commands follow at once, not only at the framework's next refresh.
    updateActions();
}

void CompareFrameBase::onAbout()
{
    // The frame may go while the dialog runs, and its child dialog with it.
    QPointer<KVXUtilityAboutFrame> about = new KVXUtilityAboutFrame(this);
    about->exec();
    // If the frame has gone during the dialog, the pointer is null by now and nothing is deleted
    // twice.
    delete about.data();
}

void CompareFrameBase::onLogin() {}

// Two decimals are always written: 12.5 and 3 show as X:12.50, Y:3.00. Another kind of status bar,
// or none, fails the cast and is left alone.
void CompareFrameBase::onRefreshMouse(double x, double y)
{
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->updateStatusText(ContravaRibbonStatusBar::TextField,
                              QStringLiteral("    X:%1, Y:%2").arg(x, 0, 'f', 2).arg(y, 0, 'f', 2));
}

// Reached through the engine signal connected in adoptPanels, so it does not run where there is no
// engine.
void CompareFrameBase::slotLoginFinished()
{
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->updateStatusText();
}

// This handler and the three below receive the signals of the layer and difference panels
// connected in adoptPanels. At this level they do nothing.
void CompareFrameBase::onLayerVisibleChanged() {}

void CompareFrameBase::onZoomToEdo(ICadEdo*, QRectF&) {}

void CompareFrameBase::onDiffItemCheckedChanged(QList<ICadEdo*>) {}

void CompareFrameBase::onDiffItemHighlightChanged(bool) {}
