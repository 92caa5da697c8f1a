#include "workspaces/picture/ImageDifferFrame.h"

#include "ContravaRibbonStatusBar.h"
#include "IVNLToolBar.h"
#include "KVXCollector.h"
#include "KVXDockableWidget.h"
#include "KVXLoginManager.h"
#include "KVXStyleHelper.h"
#include "KVXUtilityAboutFrame.h"
#include "KVXUtilityApp.h"
#include "VNLAction.h"
#include "VNLActionContainer.h"
#include "hxBizEngine.h"
#include "hxFrameDockArea.h"
#include "model/ICadEdo.h"
#include "viewers/QMultiImageViewer.h"
#include "workspaces/picture/ImageCombineViewWidget.h"
#include "workspaces/picture/ImageCompareParameterWidget.h"
#include "workspaces/picture/ImageCompareWidgets.h"
#include "workspaces/picture/ImageFileViewWidget.h"
#include "workspaces/picture/ImagePropertyWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GLayerForm.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDFrameIcons.h"
#include "workspaces/shared/VNLToolBar.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString ComparePage = QStringLiteral("COMPARE");

void sendUsage(const QString& category, const QString& action)
{
    KVXCollector::getInstance()->sendEvent(category, action, QMap<QString, QString>(), -1);
}

QCheckBox* showFileBox(const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setChecked(true);
    KVXStyleHelper::getInstance()->setStyle(box, QStringLiteral("default"));
    return box;
}

} // namespace

ImageDifferFrame::ImageDifferFrame() : VNLModuleGroupFrame()
{
    m_layerPanel = new GLayerForm(this);
    m_layerPanel->setVisible(true);
    m_diffList = new GDiffItemForm(this);
    m_propertyPanel = new ImagePropertyWidget(this);
    m_logWidget = HDCompareLogTreeNavigator::getInstance()->getLogWidget();
    m_parameterPanel = new ImageCompareParameterWidget(this);
    m_workspace = new ImageCompareWidgets(m_logWidget, m_parameterPanel, m_propertyPanel, m_diffList,
                                          m_layerPanel, this);
    m_workspace->setSideBySideVisible(false);
    m_workspace->setOverlayVisible(true);

    connect(m_workspace->getView1()->viewer(), &QMultiImageViewer::refreshMouse, this,
            &ImageDifferFrame::onRefreshMouse);
    connect(m_workspace->getView2()->viewer(), &QMultiImageViewer::refreshMouse, this,
            &ImageDifferFrame::onRefreshMouse);
    connect(m_workspace->getView3(), &QMultiImageViewer::refreshMouse, this,
            &ImageDifferFrame::onRefreshMouse);
    connect(m_workspace, &ImageCompareWidgets::selectionBoxChanged, this,
            &ImageDifferFrame::onSelectionBoxChanged);
    connect(m_layerPanel, &GLayerForm::layerChanged, this, &ImageDifferFrame::onLayerVisibleChanged);
    connect(m_diffList, &GDiffItemForm::zoomToEdoBox, this, &ImageDifferFrame::onZoomToEdo);
    connect(m_diffList, &GDiffItemForm::checkedChanged, this, &ImageDifferFrame::onDiffItemCheckedChanged);
    connect(m_diffList, &GDiffItemForm::highlightChanged, this,
            &ImageDifferFrame::onDiffItemHighlightChanged);
    connect(m_parameterPanel, &ImageCompareParameterWidget::applyButtonClicked, this,
            qOverload<bool>(&ImageDifferFrame::applyButtonClicked));
    connect(m_parameterPanel, &ImageCompareParameterWidget::resetButtonClicked, m_workspace,
            qOverload<bool>(&ImageCompareWidgets::onResetButtonClicked));
    connect(m_parameterPanel, &ImageCompareParameterWidget::imageSizeChanged, m_workspace,
            &ImageCompareWidgets::onImageSizeChanged);
    connect(m_parameterPanel, &ImageCompareParameterWidget::remarkChanged, m_workspace,
            &ImageCompareWidgets::onRemarkChanged);
    connect(m_parameterPanel, &ImageCompareParameterWidget::xChanged, m_workspace,
            &ImageCompareWidgets::onXChanged);
    connect(m_parameterPanel, &ImageCompareParameterWidget::yChanged, m_workspace,
            &ImageCompareWidgets::onYChanged);

    m_centralWidget = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_centralWidget);

    // Outside the program (tests, tools) there is no engine to hear.
    if (auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance())) {
        if (hxBizEngine* engine = app->getBizEngine())
            connect(engine, &hxBizEngine::sigLoginFinished, this, &ImageDifferFrame::slotLoginFinished,
                    Qt::UniqueConnection);
    }
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
}

ImageDifferFrame::~ImageDifferFrame() = default;

void ImageDifferFrame::registerFrameFactory() {}

IVNLFrameLayout* ImageDifferFrame::createFrameLayout()
{
    return nullptr;
}

IVNLFrameNavigator* ImageDifferFrame::createFrameNavigator()
{
    return nullptr;
}

IVNLToolBar* ImageDifferFrame::createToolBar()
{
    // Without a ribbon (a frame made outside a document window) the commands go on a tool bar on top.
    return VNLToolBar::createFrameToolBar(this);
}

bool ImageDifferFrame::getFreeOnChange()
{
    return false;
}

VNLAction* ImageDifferFrame::action(const QString& name) const
{
    for (VNLAction* a : {m_compareAction, m_parametersAction, m_fullScreenAction, m_sideBySideAction,
                         m_overlayAction, m_alignAction, m_upAction, m_downAction, m_leftAction,
                         m_rightAction, m_panAction, m_dragSelectAction}) {
        if (a && a->getName() == name)
            return a;
    }
    return nullptr;
}

void ImageDifferFrame::initialize()
{
    createGroupFile();
    m_dockArea = new hxFrameDockArea(this);
    const QList<QPair<QWidget*, hxFrameDock::dockType>> docks = {{m_diffList, hxFrameDock::Right},
                                                                 {m_layerPanel, hxFrameDock::Right},
                                                                 {m_propertyPanel, hxFrameDock::Right},
                                                                 {m_parameterPanel, hxFrameDock::Right},
                                                                 {m_workspace, hxFrameDock::CentralTop}};
    for (const auto& dock : docks) {
        QWidget* dockable = m_dockArea->createDockableWidget(dock.first, m_dockArea);
        m_dockArea->registerDockWidget(dock.first->windowTitle(), dockable, dock.second, false);
    }
    m_dockArea->applyDockLayout();
    m_dockArea->setDockWidgetVisible(m_diffList->windowTitle(), false, false);
    m_dockArea->setDockWidgetVisible(m_layerPanel->windowTitle(), false, false);
    m_dockArea->setDockWidgetVisible(m_propertyPanel->windowTitle(), false, false);
    m_dockArea->setDockWidgetVisible(m_workspace->windowTitle(), true, false);
    m_dockArea->setDockWidgetVisible(m_parameterPanel->windowTitle(), true, false);
    m_dockArea->setDockWidgetTitleVisible(m_layerPanel->windowTitle(), true);
    m_dockArea->setDockWidgetTitleVisible(m_propertyPanel->windowTitle(), true);
    m_dockArea->setDockWidgetTitleVisible(m_parameterPanel->windowTitle(), true);
    m_dockArea->setDockWidgetTitleVisible(m_diffList->windowTitle(), false);
    m_dockArea->setDockWidgetTitleButtons(m_parameterPanel->windowTitle(), 0);

    auto* layout = new QVBoxLayout(m_centralWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_dockArea);
}

VNLAction* ImageDifferFrame::makeAction(const QString& group, const QString& name, const QString& caption,
                                        const QString& icon, int style, void (ImageDifferFrame::*slot)())
{
    VNLAction* a = addAction(name, caption, QString(), QString());
    if (slot)
        connect(a, qOverload<bool>(&VNLAction::triggered), this, slot);
    if (IVNLToolBar* bar = getToolBar())
        bar->addAction(ComparePage, group, name, QString(), style, 0, QString(), false);
    if (!icon.isEmpty())
        a->setIcon(HDFrameIcons::icon(icon));
    return a;
}

QWidget* ImageDifferFrame::makeShowFileBoxes()
{
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    m_showFile1 = showFileBox(QStringLiteral("Show File 1"), holder);
    m_showFile2 = showFileBox(QStringLiteral("Show File 2"), holder);
    column->addWidget(m_showFile1);
    column->addWidget(m_showFile2);
    connect(m_showFile1, &QCheckBox::stateChanged, this, &ImageDifferFrame::onShowFile1StateChanged);
    connect(m_showFile2, &QCheckBox::stateChanged, this, &ImageDifferFrame::onShowFile2StateChanged);
    KVXStyleHelper::getInstance()->setStyle(holder, QStringLiteral("default"));
    return holder;
}

void ImageDifferFrame::createGroupFile()
{
    const QString tool = QStringLiteral("Tool"), offset = QStringLiteral("Offset"),
                  view = QStringLiteral("View");
    using F = ImageDifferFrame;
    m_compareAction = makeAction(tool, "acCompare", "Compare", "compare.png", 3, &F::onCompare);
    m_dragSelectAction = makeAction(tool, "acDragSelect", "Select", "drag-select.png", 3, &F::onDragSelect);
    m_panAction = makeAction(tool, "acPan", "Pan", "pan.png", 3, &F::onPan);
    m_fullScreenAction = makeAction(tool, "acFullScreen", "AutoFit", "fullscreen.png", 3, &F::onFullScreen);
    m_alignAction = makeAction(offset, "acAlign", "Coincide", "align.png", 3, &F::onAlign);
    m_upAction = makeAction(offset, "acAlignUp", "Up", "icon_moveup.png", 2, &F::onAlignUp);
    m_downAction = makeAction(offset, "acAlignDown", "Down", "icon_movedown.png", 2, &F::onAlignDown);
    m_leftAction = makeAction(offset, "acAlignLeft", "Left", "icon_moveleft.png", 2, &F::onAlignLeft);
    m_rightAction = makeAction(offset, "acAlignRight", "Right", "icon_moveright.png", 2, &F::onAlignRight);
    m_sideBySideAction =
        makeAction(view, "acSideBySide", "2-Up", "side-by-side-view.png", 3, &F::onSideBySide);
    m_overlayAction = makeAction(view, "acOverlayView", "Overlay", "overlay-view.png", 3, &F::onOverlayView);
    QWidget* boxes = makeShowFileBoxes();
    if (IVNLToolBar* bar = getToolBar())
        bar->addWidget(ComparePage, view, boxes);
    else
        boxes->hide();
    VNLAction* none = makeAction(view, "acNone", "None", QString(), 3, nullptr);
    if (none->qAction())
        none->qAction()->setVisible(false);
    m_parametersAction = makeAction(QStringLiteral("Setting"), "acParameters", "Parameters", "parameters.png",
                                    3, &F::onParameters);

    for (VNLAction* a : {m_dragSelectAction, m_panAction, m_alignAction, m_sideBySideAction, m_overlayAction,
                         m_parametersAction})
        a->setCheckable(true);
    m_panAction->setChecked(true);
    // The side-by-side views start hidden, so "2-Up" starts unchecked: its first click shows them.
    m_sideBySideAction->setChecked(false);
    m_overlayAction->setChecked(true);
    m_parametersAction->setChecked(true);
}

void ImageDifferFrame::resetToolBar(QToolBar* bar)
{
    if (!bar)
        return;
    bar->clear();
    bar->addSeparator();
    for (VNLAction* a : {m_compareAction, m_dragSelectAction, m_panAction}) {
        if (a && a->qAction())
            bar->addAction(a->qAction());
    }
    bar->addSeparator();
    if (m_parametersAction && m_parametersAction->qAction())
        bar->addAction(m_parametersAction->qAction());
    bar->addSeparator();
    delete m_barShowFile1;
    delete m_barShowFile2;
    m_barShowFile1 = showFileBox(QStringLiteral("Show File 1"), this);
    m_barShowFile2 = showFileBox(QStringLiteral("Show File 2"), this);
    m_barShowFile1->setChecked(!m_showFile1 || m_showFile1->isChecked());
    m_barShowFile2->setChecked(!m_showFile2 || m_showFile2->isChecked());
    connect(m_barShowFile1, &QCheckBox::stateChanged, this, &ImageDifferFrame::onShowFile1StateChanged);
    connect(m_barShowFile2, &QCheckBox::stateChanged, this, &ImageDifferFrame::onShowFile2StateChanged);
    bar->addWidget(m_barShowFile1);
    bar->addWidget(m_barShowFile2);
    updateActions();
}

bool ImageDifferFrame::isChecked(VNLAction* action)
{
    return action && action->isChecked();
}

void ImageDifferFrame::onCompare()
{
    sendUsage(QStringLiteral("Tool"), QStringLiteral("Compare"));
    compareWidgets()->compare(true);
}

void ImageDifferFrame::applyButtonClicked(bool)
{
    sendUsage(QStringLiteral("Tool"), QStringLiteral("Apply"));
    compareWidgets()->compare(true);
}

void ImageDifferFrame::applyButtonClicked()
{
    applyButtonClicked(false);
}

void ImageDifferFrame::toggleDock(VNLAction* action, QWidget* panel)
{
    if (action && m_dockArea)
        m_dockArea->setDockWidgetVisible(panel->windowTitle(), isChecked(action), false);
}

void ImageDifferFrame::onParameters()
{
    toggleDock(m_parametersAction, m_parameterPanel);
    sendUsage(QStringLiteral("Option"), QStringLiteral("Parameters"));
}

// This frame makes no layer, difference or properties command: the three stay without effect.
void ImageDifferFrame::onLayer()
{
    toggleDock(m_layerAction, m_layerPanel);
}

void ImageDifferFrame::onDifference()
{
    toggleDock(m_differenceAction, m_diffList);
}

void ImageDifferFrame::onProperties()
{
    toggleDock(m_propertiesAction, m_propertyPanel);
}

void ImageDifferFrame::onFullScreen()
{
    QMultiImageViewer* viewer = m_workspace->sideBySideVisible()
                                    ? m_workspace->getView1()->viewer()
                                    : static_cast<QMultiImageViewer*>(m_workspace->getView3());
    viewer->zoomAll();
}

void ImageDifferFrame::onSideBySide()
{
    m_workspace->setSideBySideVisible(isChecked(m_sideBySideAction));
    sendUsage(QStringLiteral("Tool"), QStringLiteral("2-UP"));
}

void ImageDifferFrame::onOverlayView()
{
    m_workspace->setOverlayVisible(isChecked(m_overlayAction));
    sendUsage(QStringLiteral("Tool"), QStringLiteral("Overlay"));
}

void ImageDifferFrame::showFile(QCheckBox* ribbonBox, QCheckBox* barBox, int state)
{
    for (QCheckBox* box : {ribbonBox, barBox}) {
        if (box && box->checkState() != state) {
            const QSignalBlocker blocker(box);
            box->setCheckState(Qt::CheckState(state));
        }
    }
    int mask = 0;
    if (m_showFile1 && m_showFile1->isChecked())
        mask |= ImageCombineViewWidget::ShowImage1;
    if (m_showFile2 && m_showFile2->isChecked())
        mask |= ImageCombineViewWidget::ShowImage2;
    m_workspace->getView3()->setShowMask(mask);
}

void ImageDifferFrame::onShowFile1StateChanged(int state)
{
    showFile(m_showFile1, m_barShowFile1, state);
}

void ImageDifferFrame::onShowFile2StateChanged(int state)
{
    showFile(m_showFile2, m_barShowFile2, state);
}

void ImageDifferFrame::onPan()
{
    updateButtonState(isChecked(m_panAction) ? PanMode : NoMode);
}

void ImageDifferFrame::onDragSelect()
{
    sendUsage(QStringLiteral("Tool"), QStringLiteral("Drag-Select"));
    updateButtonState(isChecked(m_dragSelectAction) ? SelectMode : PanMode);
}

void ImageDifferFrame::onAlign()
{
    sendUsage(QStringLiteral("Tool"), QStringLiteral("Coincide"));
    updateButtonState(isChecked(m_alignAction) ? MoveMode : PanMode);
}

void ImageDifferFrame::nudge(int dx, int dy)
{
    const HarlDiffer::Point2d offset = m_parameterPanel->getOptions().getOffset();
    if (dx != 0)
        m_parameterPanel->setOffsetX(int(offset.x) + dx);
    if (dy != 0)
        m_parameterPanel->setOffsetY(int(offset.y) + dy);
}

void ImageDifferFrame::onAlignUp()
{
    nudge(0, -1);
}

void ImageDifferFrame::onAlignDown()
{
    nudge(0, 1);
}

void ImageDifferFrame::onAlignLeft()
{
    nudge(-1, 0);
}

void ImageDifferFrame::onAlignRight()
{
    nudge(1, 0);
}

void ImageDifferFrame::updateButtonState(int mode)
{
    const bool pan = mode & PanMode, select = mode & SelectMode, move = mode & MoveMode;
    m_panAction->setChecked(pan);
    m_dragSelectAction->setChecked(select);
    m_alignAction->setChecked(move);
    m_workspace->getView1()->setPanEnable(pan);
    m_workspace->getView2()->setPanEnable(pan);
    m_workspace->getView3()->setPanEnable(pan);
    m_workspace->getView1()->setDrawTempEnable(select);
    m_workspace->getView2()->setDrawTempEnable(select);
    m_workspace->getView3()->setDrawTempEnable(select);
    m_workspace->getView3()->setMoveEnable(move);
}

void ImageDifferFrame::updateActions()
{
    const bool overlay = isChecked(m_overlayAction);
    for (VNLAction* a : {m_alignAction, m_upAction, m_downAction, m_leftAction, m_rightAction}) {
        if (a && a->qAction())
            a->qAction()->setEnabled(overlay);
    }
    for (QCheckBox* box : {m_showFile1, m_showFile2, m_barShowFile1, m_barShowFile2}) {
        if (box)
            box->setEnabled(overlay);
    }
}

void ImageDifferFrame::refreshActions()
{
    VNLFrame::refreshActions();
    // The container's refresh gives every command its own enabled flag back: the overlay rule wins.
    updateActions();
}

void ImageDifferFrame::onAbout()
{
    QPointer<KVXUtilityAboutFrame> about = new KVXUtilityAboutFrame(this);
    about->exec();
    delete about.data();
}

void ImageDifferFrame::onLogin()
{
    KVXLoginManager::getInstance()->loginPrompt(KVXLaunchLoginPage);
}

void ImageDifferFrame::onRefreshMouse(double x, double y)
{
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->updateStatusText(ContravaRibbonStatusBar::TextField,
                              QStringLiteral("    X:%1, Y:%2").arg(x, 0, 'f', 2).arg(y, 0, 'f', 2));
}

void ImageDifferFrame::slotLoginFinished()
{
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->updateStatusText();
}

void ImageDifferFrame::onLayerVisibleChanged() {}

void ImageDifferFrame::onZoomToEdo(ICadEdo*, QRectF&) {}

void ImageDifferFrame::onDiffItemCheckedChanged(QList<ICadEdo*>) {}

void ImageDifferFrame::onDiffItemHighlightChanged(bool) {}

void ImageDifferFrame::onSelectionBoxChanged(HarlDiffer::Box2d&) {}

void ImageDifferFrame::contextMenuEvent(QContextMenuEvent*)
{
    auto* compare = new QAction(this);
    if (QAction* source = m_compareAction ? m_compareAction->qAction() : nullptr) {
        compare->setText(source->text());
        compare->setIcon(source->icon());
        compare->setEnabled(source->isEnabled());
    }
    connect(compare, &QAction::triggered, this, &ImageDifferFrame::onCompare, Qt::UniqueConnection);
    QMenu menu(this);
    menu.addAction(compare);
    menu.exec(QCursor::pos());
    delete compare;
}

void ImageDifferFrame::doActivate()
{
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->setStatusVisible(ContravaRibbonStatusBar::FileLegendField, true);
    VNLModuleGroupFrame::doActivate();
}

void ImageDifferFrame::doDeactivate()
{
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->setStatusVisible(ContravaRibbonStatusBar::FileLegendField, false);
    VNLModuleGroupFrame::doDeactivate();
}
