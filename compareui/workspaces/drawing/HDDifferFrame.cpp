/*
 * Runs the window in which two drawings are compared: it builds the panels and the workspace,
 * lists the commands with their slots, and turns them into calls on two file views and a third,
 * the overlay view. Both getView1() and getView2() read m_workspace, so nothing may call them
 * until the constructor has created it. Code that needs the comparison settings first calls
 * updateOptions() on the parameter panel and then reads its options. Visibility and highlighting
 * are set on the scene services first, and the views are refreshed afterwards.
 */
#include "workspaces/drawing/HDDifferFrame.h"

#include "KVXCollector.h"
#include "VNLAction.h"
#include "hxFrameDockArea.h"
#include "model/ICadModel.h"
#include "scene/ICombineSceneService.h"
#include "scene/ISceneCamera.h"
#include "scene/ISingleSceneService.h"
#include "viewers/DWGViewer.h"
#include "workspaces/drawing/HDCombineViewWidget.h"
#include "workspaces/drawing/HDCompareParameterWidget.h"
#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/drawing/HDPropertyWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GLayerForm.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

HDDifferFrame::HDDifferFrame()
{
    // The panels come before the workspace because its constructor takes them. The log widget is
    // the exception: it is fetched from the shared navigator, not made here.
    auto* layers = new GLayerForm(this);
    layers->setVisible(true);
    auto* differences = new GDiffItemForm(this);
    m_propertyWidget = new HDPropertyWidget(this);
    HDCompareLogWidget* log = IKVXSingleton<HDCompareLogTreeNavigator>::getInstance()->getLogWidget();
    m_parameterWidget = new HDCompareParameterWidget(this);
    m_workspace = new HDCompareWidgets(log, m_parameterWidget, m_propertyWidget, differences, layers, this);
    // These two start states have to agree with the acOverlayView and acSideBySide entries in
    // createGroupFile().
    m_workspace->setOverlayVisible(false);
    m_workspace->setSideBySideVisible(true);

    for (DWGViewer* viewer : {getView1()->viewer(), getView2()->viewer(), m_workspace->getView3()->viewer()})
        connect(viewer, &DWGViewer::refreshMouse, this, &HDDifferFrame::onRefreshMouse);
    connect(m_parameterWidget, &HDCompareParameterWidget::applyButtonClicked, this,
            qOverload<bool>(&HDDifferFrame::applyButtonClicked));
    // The layer and difference panels are not kept in members of this class; from here on they are
    // reached through layerForm() and diffItemForm().
    adoptPanels(layers, differences, m_propertyWidget, m_parameterWidget, m_workspace, log);
    KVXCollector::getInstance()->sendScreenView(QStringLiteral("Main"));
}

HDDifferFrame::~HDDifferFrame()
{
    // The panels point into the drawings' models, which go with the workspace's views.
    diffItemForm()->clear();
    layerForm()->clear();
    m_propertyWidget->setCurrent(nullptr);
}

HDFileViewWidget* HDDifferFrame::getView1() const
{
    return m_workspace->getView1();
}

HDFileViewWidget* HDDifferFrame::getView2() const
{
    return m_workspace->getView2();
}

void HDDifferFrame::onLogRecordChanged(HDCompareRecord& record, HDCompareInfo& info)
{
    m_workspace->onLogRecordChanged(record, info);
}

void HDDifferFrame::initialize()
{
    CompareFrameBase::initialize();
    // Matches the pan entry in createGroupFile(), the tool that starts switched on.
    updateButtonState(PanMode);
}

CompareFrameBase::DockStart HDDifferFrame::dockStart() const
{
    return {true, false, false, false, true};
}

void HDDifferFrame::createGroupFile()
{
    using B = CompareFrameBase;
    using F = HDDifferFrame;
    // The nudge slots are declared in this class, so their pointers go through familySlot() to
    // share a table with those of the base. A virtual slot such as onFullScreen needs no such
    // step: called through the base's pointer, it still reaches the override here.
    const auto own = [](void (F::*slot)()) { return familySlot(slot); };
    // The toggles start as what they show: the overlay and the parameter panel start hidden.
    makeActions({
        {"Tool", "acCompare", "Compare", "compare.png", 3, &B::onCompare, &F::m_compareAction, false, false},
        {"Tool", "acDragSelect", "Select", "drag-select.png", 3, &B::onDragSelect, &F::m_dragSelectAction,
         true, false},
        {"Tool", "acPan", "Pan", "pan.png", 3, &B::onPan, &F::m_panAction, true, true},
        {"Tool", "acFullScreen", "AutoFit", "fullscreen.png", 3, &B::onFullScreen, &F::m_fullScreenAction,
         false, false},
        {"Offset", "acAlign", "Coincide", "align.png", 3, &B::onAlign, &F::m_alignAction, true, false},
        {"Offset", "acAlignUp", "Up", "icon_moveup.png", 2, own(&F::onAlignUp), &F::m_alignUpAction, false,
         false},
        {"Offset", "acAlignDown", "Down", "icon_movedown.png", 2, own(&F::onAlignDown), &F::m_alignDownAction,
         false, false},
        {"Offset", "acAlignLeft", "Left", "icon_moveleft.png", 2, own(&F::onAlignLeft), &F::m_alignLeftAction,
         false, false},
        {"Offset", "acAlignRight", "Right", "icon_moveright.png", 2, own(&F::onAlignRight),
         &F::m_alignRightAction, false, false},
        {"View", "acSideBySide", "2-Up", "side-by-side-view.png", 3, &B::onSideBySide, &F::m_sideBySideAction,
         true, true},
        {"View", "acOverlayView", "Overlay", "overlay-view.png", 3, &B::onOverlayView, &F::m_overlayAction,
         true, false},
        {"View", ShowFileBoxes, nullptr, nullptr, 0, nullptr, nullptr, false, false},
        {"View", "acNone", "None", nullptr, 3, nullptr, nullptr, false, false},
        {"Setting", "acLayer", "Layer", "layer.png", 3, &B::onLayer, &F::m_layerAction, true, false},
        {"Setting", "acDifference", "Difference", "list.png", 3, &B::onDifference, &F::m_differenceAction,
         true, true},
        {"Setting", "acParameters", "Parameters", "parameters.png", 3, &B::onParameters,
         &F::m_parametersAction, true, false},
    });
}

void HDDifferFrame::resetToolBar(QToolBar* bar)
{
    if (!bar)
        return;
    // Emptying the bar first lets the host call this again without getting each command twice.
    bar->clear();
    // The ribbon starts folded away: every command of its page is here too, so that a user reaches each
    // one from what the window shows when it opens. The groups follow the ribbon's, with the view group
    // before the offset one, whose commands need the overlay.
    const auto add = [bar](std::initializer_list<VNLAction*> actions) {
        for (VNLAction* action : actions) {
            // An action that has not been made yet is left out without notice, so the bar has to
            // be filled after the actions exist.
            if (action && action->qAction())
                bar->addAction(action->qAction());
        }
    };
    add({m_compareAction, m_dragSelectAction, m_panAction, m_fullScreenAction});
    bar->addSeparator();
    add({m_sideBySideAction, m_overlayAction});
    bar->addWidget(makeToolBarShowFileBoxes());
    bar->addSeparator();
    add({m_alignAction, m_alignUpAction, m_alignDownAction, m_alignLeftAction, m_alignRightAction});
    bar->addSeparator();
    add({m_layerAction, m_differenceAction, m_parametersAction});
    // The nudges are arrows only (their captions are their tips): with captions the bar would outgrow
    // the window.
    for (VNLAction* action : {m_alignUpAction, m_alignDownAction, m_alignLeftAction, m_alignRightAction}) {
        QAction* qAction = action ? action->qAction() : nullptr;
        // widgetForAction() gives null for an action that was skipped above, and the cast passes
        // that null on, so such a nudge is simply passed over.
        if (auto* button = qAction ? qobject_cast<QToolButton*>(bar->widgetForAction(qAction)) : nullptr)
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    updateActions();
}

QWidget* HDDifferFrame::makeToolBarShowFileBoxes()
{
    // Removes the boxes of an earlier call. If the bar has already deleted them, the QPointer is
    // null and the delete does nothing.
    delete m_toolShowFiles.data();
    m_toolShowFiles = new QWidget(this);
    m_toolShowFiles->setObjectName(QStringLiteral("toolshowf"));
    auto* column = new QVBoxLayout(m_toolShowFiles);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(0);
    column->addWidget(makeToolBarShowFileBox(1, m_toolShowFiles));
    column->addWidget(makeToolBarShowFileBox(2, m_toolShowFiles));
    applySkin(m_toolShowFiles);
    return m_toolShowFiles;
}

void HDDifferFrame::contextMenuEvent(QContextMenuEvent* event)
{
    showCompareMenu(event->globalPos());
}

void HDDifferFrame::applyToolMode(bool pan, bool dragSelect, bool align)
{
    // Pan and drag-select go to all three viewers, but picking for the alignment is switched on
    // the overlay view alone. The cursors follow in a second loop, once every mode flag is set, so
    // that none is updated halfway through the change.
    HDCombineViewWidget* view3 = m_workspace->getView3();
    for (DWGViewer* viewer : {getView1()->viewer(), getView2()->viewer(), view3->viewer()}) {
        viewer->setPanEnable(pan);
        viewer->setDrawTempEnable(dragSelect);
    }
    view3->setSelectEnable(align);
    for (DWGViewer* viewer : {getView1()->viewer(), getView2()->viewer(), view3->viewer()})
        viewer->updateCursor();
}

void HDDifferFrame::prepareCompare(QMap<QString, QString>& labels)
{
    // Must come before the options are read, so that the label describes the settings this
    // comparison is about to use.
    m_parameterWidget->updateOptions();
    const GDWGCompareOptions& options = m_parameterWidget->getOptions();
    QStringList filters;
    if (options.getCompareColor())
        filters << QStringLiteral("Color");
    if (options.getCompareLineType())
        filters << QStringLiteral("Linetype");
    if (options.getCompareLayer())
        filters << QStringLiteral("Layer");
    // With colour and layer compared but not line type this gives "Color,Layer". With none of the
    // three it is an empty string, and the label is inserted all the same.
    m_lastCompareType = filters.join(QLatin1Char(','));
    labels.insert(QStringLiteral("CompareType"), m_lastCompareType);
}

void HDDifferFrame::onProperties()
{
    // The frame has no properties toggle: the property panel is shown on request.
    if (dockArea())
        dockArea()->setDockWidgetVisible(m_propertyWidget->windowTitle(), true, false);
    // Sent even when there is no dock area and no panel could be shown.
    sendEvent(QStringLiteral("Option"), QStringLiteral("Properties"));
}

void HDDifferFrame::onFullScreen()
{
    // The workspace's fit, the one the views get on opening and keep when their sizes change.
    m_workspace->zoomToFit();
}

void HDDifferFrame::applyShowFiles(bool file1, bool file2)
{
    // Showing or hiding a file affects the overlay view only; the side-by-side views keep their
    // drawings. Both flags are set before the single refresh, so no state with just one of them
    // changed is drawn.
    ICombineSceneService* service = m_workspace->getView3()->sceneService();
    if (!service)
        return;
    service->setModel1Visible(file1);
    service->setModel2Visible(file2);
    m_workspace->getView3()->viewer()->refresh();
}

void HDDifferFrame::onShowFile1StateChanged(int state)
{
    showFileChanged(1, state);
}

void HDDifferFrame::onShowFile2StateChanged(int state)
{
    showFileChanged(2, state);
}

void HDDifferFrame::nudgeOffset(bool yAxis, double delta)
{
    // Picks up what the panel holds now, so that the step starts from the current offset. The
    // result is written to the spin box and not to the options, which keeps the panel and the
    // offset in step; the box also limits the value to its own range.
    m_parameterWidget->updateOptions();
    const HarlDiffer::Point2d offset = m_parameterWidget->getOptions().getOffset();
    // One unit at a time; the fraction of the offset stays (2.7 left gives 1.7).
    const double value = (yAxis ? offset.y : offset.x) + delta;
    (yAxis ? m_parameterWidget->yOffsetBox() : m_parameterWidget->xOffsetBox())->setValue(value);
}

// The offset says where drawing 1's points lie in drawing 2, and the views draw drawing 2 moved back by it
// (world y up): drawing 2 goes the way an arrow points when the offset goes the other way.
void HDDifferFrame::onAlignUp()
{
    // With offset.y at 5 this gives 4: drawing 2 is moved back by one unit less and so appears one
    // unit higher.
    nudgeOffset(true, -1.0);
}

void HDDifferFrame::onAlignDown()
{
    nudgeOffset(true, 1.0);
}

void HDDifferFrame::onAlignLeft()
{
    // With offset.x at 5 this gives 6: drawing 2 is moved back one unit further, to the left.
    nudgeOffset(false, 1.0);
}

void HDDifferFrame::onAlignRight()
{
    nudgeOffset(false, -1.0);
}

void HDDifferFrame::onLayerVisibleChanged()
{
    for (HDFileViewWidget* view : {getView1(), getView2()}) {
        // A view without an open drawing is skipped here but still redrawn below. The models are
        // notified before any view redraws.
        if (!view->hasOpend())
            continue;
        if (ICadModel* model = view->model())
            model->notifyListeners(1);
    }
    getView1()->redraw();
    getView2()->redraw();
    m_workspace->getView3()->redraw();
}

void HDDifferFrame::onZoomToEdo(ICadEdo* edo, QRectF& abox)
{
    if (!getView1()->hasOpend() || !getView2()->hasOpend())
        return;
    // Works on a copy, as abox is a reference to the caller's box. A box without area cannot be
    // zoomed to, so it is widened around its centre: a point at (10, 20) becomes (9, 19) with size
    // 2 by 2, and a vertical line at x 10 with height 6 becomes a square from x 7 to 13.
    QRectF box = abox;
    if (box.width() == 0 && box.height() == 0)
        box = QRectF(box.x() - 1, box.y() - 1, 2, 2);
    else if (box.width() == 0)
        box = QRectF(box.x() - box.height() / 2, box.y(), box.height(), box.height());
    else if (box.height() == 0)
        box = QRectF(box.x(), box.y() - box.width() / 2, box.width(), box.width());
    ISceneService* services[] = {getView1()->sceneService(), getView2()->sceneService(),
                                 m_workspace->getView3()->sceneService()};
    for (ISceneService* service : services) {
        if (service)
            service->invalidate();
    }
    if (services[0] && services[0]->getCamera()) {
        // A QRectF may have a negative width or height, so the corners are sorted: y 10 with
        // height -4 gives 6 to 10.
        const double x1 = std::min(box.x(), box.x() + box.width());
        const double x2 = std::max(box.x(), box.x() + box.width());
        const double y1 = std::min(box.y(), box.y() + box.height());
        const double y2 = std::max(box.y(), box.y() + box.height());
        services[0]->getCamera()->zoomToBox(HarlDiffer::Box2d(x1, y1, x2, y2));
    }
    // Reached even when view 1 has no camera, so the property panel shows the entity whether or
    // not the view moved.
    m_propertyWidget->setCurrent(edo);
}

// An empty list is ignored, as is any list while one of the two views has no drawing open.
void HDDifferFrame::onDiffItemCheckedChanged(QList<ICadEdo*> edos)
{
    if (getView1()->hasOpend() && getView2()->hasOpend() && !edos.isEmpty())
        m_workspace->checkedChanged(edos);
}

void HDDifferFrame::onDiffItemHighlightChanged(bool high)
{
    ISceneService* services[] = {getView1()->sceneService(), getView2()->sceneService(),
                                 m_workspace->getView3()->sceneService()};
    for (ISceneService* service : services) {
        if (!service)
            continue;
        // getDrawFlags() returns a pointer into the service, so writing through it takes effect
        // directly. Only the DrawHighlighted bit is set or cleared; the other flags stay as they
        // are.
        int* flags = service->getDrawFlags();
        *flags = high ? (*flags | DrawHighlighted) : (*flags & ~DrawHighlighted);
    }
    getView1()->redraw();
    getView2()->redraw();
    m_workspace->getView3()->redraw();
}

void HDDifferFrame::onNew() {}

void HDDifferFrame::onImport() {}

void HDDifferFrame::onExport() {}
