#include "workspaces/drawing/HDDifferFrame.h"

#include "ContravaRibbonStatusBar.h"
#include "IVNLFrameLayout.h"
#include "IVNLToolBar.h"
#include "IVNLUIService.h"
#include "KVXCollector.h"
#include "KVXDockableWidget.h"
#include "KVXStyleHelper.h"
#include "KVXUtilityAboutFrame.h"
#include "KVXUtilityApp.h"
#include "VNLAction.h"
#include "VNLActionContainer.h"
#include "VNLMainToolBar.h"
#include "hxBizEngine.h"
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
#include "workspaces/shared/HDFrameIcons.h"
#include "workspaces/shared/VNLToolBar.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kPage = QStringLiteral("COMPARE");

void applySkin(QWidget* widget)
{
    KVXStyleHelper::getInstance()->setStyle(widget, QStringLiteral("default"));
}

} // namespace

HDDifferFrame::HDDifferFrame() : VNLModuleGroupFrame()
{
    m_layerForm = new GLayerForm(this);
    m_layerForm->setVisible(true);
    m_diffItemForm = new GDiffItemForm(this);
    m_propertyWidget = new HDPropertyWidget(this);
    m_logWidget = IKVXSingleton<HDCompareLogTreeNavigator>::getInstance()->getLogWidget();
    m_parameterWidget = new HDCompareParameterWidget(this);
    m_workspace = new HDCompareWidgets(m_logWidget, m_parameterWidget, m_propertyWidget, m_diffItemForm,
                                       m_layerForm, this);
    m_workspace->setOverlayVisible(false);
    m_workspace->setSideBySideVisible(true);

    for (DWGViewer* viewer : {getView1()->viewer(), getView2()->viewer(), m_workspace->getView3()->viewer()})
        connect(viewer, &DWGViewer::refreshMouse, this, &HDDifferFrame::onRefreshMouse);
    connect(m_layerForm, &GLayerForm::layerChanged, this, &HDDifferFrame::onLayerVisibleChanged);
    connect(m_diffItemForm, &GDiffItemForm::zoomToEdoBox, this, &HDDifferFrame::onZoomToEdo);
    connect(m_diffItemForm, &GDiffItemForm::checkedChanged, this, &HDDifferFrame::onDiffItemCheckedChanged);
    connect(m_diffItemForm, &GDiffItemForm::highlightChanged, this,
            &HDDifferFrame::onDiffItemHighlightChanged);
    connect(m_parameterWidget, &HDCompareParameterWidget::applyButtonClicked, this,
            qOverload<bool>(&HDDifferFrame::applyButtonClicked));
    if (KVXUtilityApp* app = KVXUtilityApp::current()) {
        if (hxBizEngine* engine = app->getBizEngine())
            connect(engine, &hxBizEngine::sigLoginFinished, this, &HDDifferFrame::slotLoginFinished,
                    Qt::UniqueConnection);
    }
    applySkin(this);
    KVXCollector::getInstance()->sendScreenView(QStringLiteral("Main"));
}

HDDifferFrame::~HDDifferFrame()
{
    // The panels point into the drawings' models, which go with the workspace's views.
    m_diffItemForm->clear();
    m_layerForm->clear();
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

VNLAction* HDDifferFrame::frameAction(const QString& name) const
{
    for (VNLAction* action : {m_acCompare, m_acDragSelect, m_acPan, m_acFullScreen, m_acAlign, m_acAlignUp,
                              m_acAlignDown, m_acAlignLeft, m_acAlignRight, m_acSideBySide, m_acOverlayView,
                              m_acLayer, m_acDifference, m_acParameters}) {
        if (action && action->getName() == name)
            return action;
    }
    return nullptr;
}

// ---- framework overrides ----

void HDDifferFrame::registerFrameFactory() {}

IVNLFrameLayout* HDDifferFrame::createFrameLayout()
{
    return nullptr;
}

IVNLFrameNavigator* HDDifferFrame::createFrameNavigator()
{
    return nullptr;
}

IVNLToolBar* HDDifferFrame::createToolBar()
{
    // A frame on its own (no ribbon) puts its commands and boxes on a tool bar on top.
    return VNLToolBar::createFrameToolBar(this);
}

bool HDDifferFrame::getFreeOnChange()
{
    return false;
}

void HDDifferFrame::initialize()
{
    createGroupFile();
    m_dockArea = new hxFrameDockArea(this);
    auto dock = [this](QWidget* panel, hxFrameDock::dockType type) {
        m_dockArea->registerDockWidget(panel->windowTitle(), m_dockArea->createDockableWidget(panel, this),
                                       type, false);
    };
    dock(m_diffItemForm, hxFrameDock::Right);
    dock(m_layerForm, hxFrameDock::Right);
    dock(m_propertyWidget, hxFrameDock::Right);
    dock(m_parameterWidget, hxFrameDock::Right);
    dock(m_workspace, hxFrameDock::CentralTop);
    m_dockArea->applyDockLayout();
    if (IVNLFrameLayout* layout = getFrameLayout())
        layout->addWidget(m_dockArea);

    m_dockArea->setDockWidgetVisible(m_layerForm->windowTitle(), false, false);
    m_dockArea->setDockWidgetVisible(m_propertyWidget->windowTitle(), false, false);
    m_dockArea->setDockWidgetVisible(m_parameterWidget->windowTitle(), false, false);
    m_dockArea->setDockWidgetVisible(m_workspace->windowTitle(), true, false);
    m_dockArea->setDockWidgetVisible(m_diffItemForm->windowTitle(), true, false);
    for (QWidget* panel : {static_cast<QWidget*>(m_diffItemForm), static_cast<QWidget*>(m_layerForm),
                           static_cast<QWidget*>(m_propertyWidget), static_cast<QWidget*>(m_parameterWidget)})
        m_dockArea->setDockWidgetTitleVisible(panel->windowTitle(), true);
    updateButtonState(PanMode);
}

VNLAction* HDDifferFrame::makeAction(const QString& group, const QString& name, const QString& caption,
                                     const QString& icon, const char* slot, int buttonStyle)
{
    VNLAction* action = addAction(name, caption, QString(), QString());
    if (slot)
        connect(action, SIGNAL(triggered(bool)), this, slot);
    if (IVNLToolBar* bar = getToolBar())
        bar->addAction(kPage, group, name, QString(), buttonStyle, 0, QString(), false);
    if (!icon.isEmpty())
        action->setIcon(HDFrameIcons::icon(icon));
    return action;
}

QWidget* HDDifferFrame::makeShowFileBoxes()
{
    auto* boxes = new QWidget(this);
    boxes->setObjectName(QStringLiteral("dwgshowf"));
    auto* column = new QVBoxLayout(boxes);
    m_ribbonShowFile1 = new QCheckBox(tr("Show File 1"), boxes);
    m_ribbonShowFile2 = new QCheckBox(tr("Show File 2"), boxes);
    for (QCheckBox* box : {m_ribbonShowFile1, m_ribbonShowFile2}) {
        box->setChecked(true);
        column->addWidget(box);
    }
    connect(m_ribbonShowFile1, &QCheckBox::stateChanged, this, &HDDifferFrame::onShowFile1StateChanged);
    connect(m_ribbonShowFile2, &QCheckBox::stateChanged, this, &HDDifferFrame::onShowFile2StateChanged);
    applySkin(boxes);
    return boxes;
}

void HDDifferFrame::createGroupFile()
{
    const QString tool = QStringLiteral("Tool");
    const QString offset = QStringLiteral("Offset");
    const QString view = QStringLiteral("View");
    const QString setting = QStringLiteral("Setting");
    m_acCompare = makeAction(tool, "acCompare", tr("Compare"), "compare.png", SLOT(onCompare()), 3);
    m_acDragSelect =
        makeAction(tool, "acDragSelect", tr("Select"), "drag-select.png", SLOT(onDragSelect()), 3);
    m_acPan = makeAction(tool, "acPan", tr("Pan"), "pan.png", SLOT(onPan()), 3);
    m_acFullScreen =
        makeAction(tool, "acFullScreen", tr("AutoFit"), "fullscreen.png", SLOT(onFullScreen()), 3);
    m_acAlign = makeAction(offset, "acAlign", tr("Coincide"), "align.png", SLOT(onAlign()), 3);
    m_acAlignUp = makeAction(offset, "acAlignUp", tr("Up"), "icon_moveup.png", SLOT(onAlignUp()), 2);
    m_acAlignDown =
        makeAction(offset, "acAlignDown", tr("Down"), "icon_movedown.png", SLOT(onAlignDown()), 2);
    m_acAlignLeft =
        makeAction(offset, "acAlignLeft", tr("Left"), "icon_moveleft.png", SLOT(onAlignLeft()), 2);
    m_acAlignRight =
        makeAction(offset, "acAlignRight", tr("Right"), "icon_moveright.png", SLOT(onAlignRight()), 2);
    m_acSideBySide =
        makeAction(view, "acSideBySide", tr("2-Up"), "side-by-side-view.png", SLOT(onSideBySide()), 3);
    m_acOverlayView =
        makeAction(view, "acOverlayView", tr("Overlay"), "overlay-view.png", SLOT(onOverlayView()), 3);
    QWidget* boxes = makeShowFileBoxes();
    // On the frame's tool bar, ribbon or plain; a frame without one keeps the boxes out of sight.
    if (IVNLToolBar* bar = getToolBar())
        bar->addWidget(kPage, view, boxes);
    else
        boxes->hide();
    VNLAction* none = makeAction(view, "acNone", tr("None"), QString(), nullptr, 3);
    if (QAction* action = none->qAction())
        action->setVisible(false);
    m_acLayer = makeAction(setting, "acLayer", tr("Layer"), "layer.png", SLOT(onLayer()), 3);
    m_acDifference =
        makeAction(setting, "acDifference", tr("Difference"), "list.png", SLOT(onDifference()), 3);
    m_acParameters =
        makeAction(setting, "acParameters", tr("Parameters"), "parameters.png", SLOT(onParameters()), 3);

    // The toggles start as what they show: the overlay and the parameter panel start hidden.
    const std::pair<VNLAction*, bool> toggles[] = {
        {m_acDragSelect, false},  {m_acPan, true},    {m_acAlign, false},     {m_acSideBySide, true},
        {m_acOverlayView, false}, {m_acLayer, false}, {m_acDifference, true}, {m_acParameters, false}};
    for (const auto& [action, checked] : toggles) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
    updateActions();
}

void HDDifferFrame::resetToolBar(QToolBar* bar)
{
    if (!bar)
        return;
    bar->clear();
    // The ribbon starts folded away: every command of its page is here too, so that a user reaches each
    // one from what the window shows when it opens. The groups follow the ribbon's, with the view group
    // before the offset one, whose commands need the overlay.
    const auto add = [bar](std::initializer_list<VNLAction*> actions) {
        for (VNLAction* action : actions) {
            if (action && action->qAction())
                bar->addAction(action->qAction());
        }
    };
    add({m_acCompare, m_acDragSelect, m_acPan, m_acFullScreen});
    bar->addSeparator();
    add({m_acSideBySide, m_acOverlayView});
    bar->addWidget(makeToolBarShowFileBoxes());
    bar->addSeparator();
    add({m_acAlign, m_acAlignUp, m_acAlignDown, m_acAlignLeft, m_acAlignRight});
    bar->addSeparator();
    add({m_acLayer, m_acDifference, m_acParameters});
    // The nudges are arrows only (their captions are their tips): with captions the bar would outgrow
    // the window.
    for (VNLAction* action : {m_acAlignUp, m_acAlignDown, m_acAlignLeft, m_acAlignRight}) {
        QAction* qAction = action ? action->qAction() : nullptr;
        if (auto* button = qAction ? qobject_cast<QToolButton*>(bar->widgetForAction(qAction)) : nullptr)
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    updateActions();
}

QWidget* HDDifferFrame::makeToolBarShowFileBoxes()
{
    // A bar filled again gets new boxes; they start as the ribbon's show.
    delete m_toolShowFiles.data();
    m_toolShowFiles = new QWidget(this);
    m_toolShowFiles->setObjectName(QStringLiteral("toolshowf"));
    auto* column = new QVBoxLayout(m_toolShowFiles);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(0);
    m_toolShowFile1 = new QCheckBox(tr("Show File 1"), m_toolShowFiles);
    m_toolShowFile2 = new QCheckBox(tr("Show File 2"), m_toolShowFiles);
    m_toolShowFile1->setChecked(!m_ribbonShowFile1 || m_ribbonShowFile1->isChecked());
    m_toolShowFile2->setChecked(!m_ribbonShowFile2 || m_ribbonShowFile2->isChecked());
    for (QCheckBox* box : {m_toolShowFile1.data(), m_toolShowFile2.data()})
        column->addWidget(box);
    connect(m_toolShowFile1, &QCheckBox::stateChanged, this, &HDDifferFrame::onShowFile1StateChanged);
    connect(m_toolShowFile2, &QCheckBox::stateChanged, this, &HDDifferFrame::onShowFile2StateChanged);
    applySkin(m_toolShowFiles);
    return m_toolShowFiles;
}

void HDDifferFrame::updateActions()
{
    const bool overlay = m_acOverlayView && m_acOverlayView->isChecked();
    for (VNLAction* action : {m_acAlign, m_acAlignUp, m_acAlignDown, m_acAlignLeft, m_acAlignRight}) {
        if (action && action->qAction())
            action->qAction()->setEnabled(overlay);
    }
    for (QCheckBox* box :
         {m_ribbonShowFile1, m_ribbonShowFile2, m_toolShowFile1.data(), m_toolShowFile2.data()}) {
        if (box)
            box->setEnabled(overlay);
    }
}

void HDDifferFrame::refreshActions()
{
    VNLModuleGroupFrame::refreshActions();
    // The container's refresh gives every command its own enabled flag back: the overlay rule wins.
    updateActions();
}

void HDDifferFrame::doActivate()
{
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->setStatusVisible(ContravaRibbonStatusBar::CompareLegendField, true);
    VNLModuleGroupFrame::doActivate();
}

void HDDifferFrame::doDeactivate()
{
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->setStatusVisible(ContravaRibbonStatusBar::CompareLegendField, false);
    VNLModuleGroupFrame::doDeactivate();
}

void HDDifferFrame::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_acCompare)
        return;
    auto* action = new QAction(m_acCompare->getIcon(IVNLAction::SmallIcon), m_acCompare->getCaption(), this);
    action->setEnabled(m_acCompare->isEnabled());
    connect(action, &QAction::triggered, this, &HDDifferFrame::onCompare, Qt::UniqueConnection);
    QMenu menu(this);
    menu.addAction(action);
    menu.exec(event->globalPos());
    delete action;
}

// ---- modes ----

void HDDifferFrame::updateButtonState(int mode)
{
    const bool pan = mode & PanMode;
    const bool drag = mode & DragSelectMode;
    const bool align = mode & AlignMode;
    if (m_acPan)
        m_acPan->setChecked(pan);
    if (m_acDragSelect)
        m_acDragSelect->setChecked(drag);
    if (m_acAlign)
        m_acAlign->setChecked(align);
    HDCombineViewWidget* view3 = m_workspace->getView3();
    for (DWGViewer* viewer : {getView1()->viewer(), getView2()->viewer(), view3->viewer()}) {
        viewer->setPanEnable(pan);
        viewer->setDrawTempEnable(drag);
    }
    view3->setSelectEnable(align);
    for (DWGViewer* viewer : {getView1()->viewer(), getView2()->viewer(), view3->viewer()})
        viewer->updateCursor();
}

void HDDifferFrame::onPan()
{
    updateButtonState(m_acPan->isChecked() ? PanMode : NoMode);
}

void HDDifferFrame::onDragSelect()
{
    sendEvent(QStringLiteral("Tool"), QStringLiteral("Drag-Select"));
    updateButtonState(m_acDragSelect->isChecked() ? DragSelectMode : PanMode);
}

void HDDifferFrame::onAlign()
{
    sendEvent(QStringLiteral("Tool"), QStringLiteral("Coincide"));
    updateButtonState(m_acAlign->isChecked() ? AlignMode : PanMode);
}

// ---- commands ----

void HDDifferFrame::sendEvent(const QString& category, const QString& action)
{
    KVXCollector::getInstance()->sendEvent(category, action, QMap<QString, QString>(), -1);
}

void HDDifferFrame::runCompare(const QString& action)
{
    m_parameterWidget->updateOptions();
    const GDWGCompareOptions& options = m_parameterWidget->getOptions();
    QStringList filters;
    if (options.getCompareColor())
        filters << QStringLiteral("Color");
    if (options.getCompareLineType())
        filters << QStringLiteral("Linetype");
    if (options.getCompareLayer())
        filters << QStringLiteral("Layer");
    m_lastCompareType = filters.join(QLatin1Char(','));
    QMap<QString, QString> labels;
    labels.insert(QStringLiteral("CompareType"), m_lastCompareType);
    KVXCollector::getInstance()->sendEvent(QStringLiteral("Tool"), action, labels, -1);
    m_workspace->compare(true);
}

void HDDifferFrame::onCompare()
{
    runCompare(QStringLiteral("Compare"));
}

void HDDifferFrame::applyButtonClicked(bool)
{
    runCompare(QStringLiteral("Apply"));
}

void HDDifferFrame::applyButtonClicked()
{
    applyButtonClicked(false);
}

void HDDifferFrame::showDock(QWidget* panel, VNLAction* toggle, const QString& eventAction)
{
    if (m_dockArea && toggle)
        m_dockArea->setDockWidgetVisible(panel->windowTitle(), toggle->isChecked(), false);
    sendEvent(QStringLiteral("Option"), eventAction);
}

void HDDifferFrame::onLayer()
{
    showDock(m_layerForm, m_acLayer, QStringLiteral("Layer"));
}

void HDDifferFrame::onDifference()
{
    showDock(m_diffItemForm, m_acDifference, QStringLiteral("Difference"));
}

void HDDifferFrame::onParameters()
{
    showDock(m_parameterWidget, m_acParameters, QStringLiteral("Parameters"));
}

void HDDifferFrame::onProperties()
{
    // The frame has no properties toggle: the property panel is shown on request.
    if (m_dockArea)
        m_dockArea->setDockWidgetVisible(m_propertyWidget->windowTitle(), true, false);
    sendEvent(QStringLiteral("Option"), QStringLiteral("Properties"));
}

void HDDifferFrame::onFullScreen()
{
    DWGViewer* viewer =
        m_workspace->sideBySideVisible() ? getView1()->viewer() : m_workspace->getView3()->viewer();
    ISceneService* service = viewer->getSceneService();
    if (!service || !service->getCamera())
        return;
    // The other views follow through the workspace's camera listener.
    service->getCamera()->zoomToBox(service->getBoundingBox());
}

void HDDifferFrame::onSideBySide()
{
    m_workspace->setSideBySideVisible(m_acSideBySide->isChecked());
    sendEvent(QStringLiteral("Tool"), QStringLiteral("2-UP"));
}

void HDDifferFrame::onOverlayView()
{
    m_workspace->setOverlayVisible(m_acOverlayView->isChecked());
    updateActions();
    sendEvent(QStringLiteral("Tool"), QStringLiteral("Overlay"));
}

void HDDifferFrame::syncShowFileBoxes(QCheckBox* ribbonBox, QCheckBox* toolBox, int state)
{
    for (QCheckBox* box : {ribbonBox, toolBox}) {
        if (box && box->checkState() != state) {
            QSignalBlocker block(box);
            box->setCheckState(static_cast<Qt::CheckState>(state));
        }
    }
    ICombineSceneService* service = m_workspace->getView3()->sceneService();
    if (!service)
        return;
    service->setModel1Visible(m_ribbonShowFile1->isChecked());
    service->setModel2Visible(m_ribbonShowFile2->isChecked());
    m_workspace->getView3()->viewer()->refresh();
}

void HDDifferFrame::onShowFile1StateChanged(int state)
{
    syncShowFileBoxes(m_ribbonShowFile1, m_toolShowFile1, state);
}

void HDDifferFrame::onShowFile2StateChanged(int state)
{
    syncShowFileBoxes(m_ribbonShowFile2, m_toolShowFile2, state);
}

void HDDifferFrame::nudgeOffset(bool yAxis, double delta)
{
    m_parameterWidget->updateOptions();
    const HarlDiffer::Point2d offset = m_parameterWidget->getOptions().getOffset();
    // One unit at a time; the fraction of the offset stays (2.7 left gives 1.7).
    const double value = (yAxis ? offset.y : offset.x) + delta;
    (yAxis ? m_parameterWidget->yOffsetBox() : m_parameterWidget->xOffsetBox())->setValue(value);
}

void HDDifferFrame::onAlignUp()
{
    nudgeOffset(true, -1.0);
}

void HDDifferFrame::onAlignDown()
{
    nudgeOffset(true, 1.0);
}

void HDDifferFrame::onAlignLeft()
{
    nudgeOffset(false, -1.0);
}

void HDDifferFrame::onAlignRight()
{
    nudgeOffset(false, 1.0);
}

void HDDifferFrame::onRefreshMouse(double x, double y)
{
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->updateStatusText(ContravaRibbonStatusBar::TextField, QStringLiteral("    X:%1, Y:%2")
                                                                      .arg(x, 0, 'f', 2, QLatin1Char(' '))
                                                                      .arg(y, 0, 'f', 2, QLatin1Char(' ')));
}

void HDDifferFrame::slotLoginFinished()
{
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->updateStatusText();
}

void HDDifferFrame::onLayerVisibleChanged()
{
    for (HDFileViewWidget* view : {getView1(), getView2()}) {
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
        const double x1 = std::min(box.x(), box.x() + box.width());
        const double x2 = std::max(box.x(), box.x() + box.width());
        const double y1 = std::min(box.y(), box.y() + box.height());
        const double y2 = std::max(box.y(), box.y() + box.height());
        services[0]->getCamera()->zoomToBox(HarlDiffer::Box2d(x1, y1, x2, y2));
    }
    m_propertyWidget->setCurrent(edo);
}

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
        int* flags = service->getDrawFlags();
        *flags = high ? (*flags | DrawHighlighted) : (*flags & ~DrawHighlighted);
    }
    getView1()->redraw();
    getView2()->redraw();
    m_workspace->getView3()->redraw();
}

void HDDifferFrame::onAbout()
{
    KVXUtilityAboutFrame about(this);
    about.exec();
}

void HDDifferFrame::onNew() {}

void HDDifferFrame::onImport() {}

void HDDifferFrame::onExport() {}

void HDDifferFrame::onLogin() {}
