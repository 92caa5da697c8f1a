/*
 * Builds the picture comparison's panels and workspace, and wires them so that the parameter
 * panel's changes reach the workspace directly while Apply passes through the frame. Commands
 * arrive as slots: the table in createGroupFile ties each ribbon entry to a slot, and the slots
 * then act on the three views, the dock area or the panel's offset. The offset has a single home,
 * the parameter panel, so the arrow commands read and write it there and leave the pictures alone.
 * The constructor must make the central widget before the dock area is placed in it, and the
 * base's initialize comes before any use of that area.
 */
#include "workspaces/picture/ImageDifferFrame.h"

#include "ContravaRibbonStatusBar.h"
#include "KVXLoginManager.h"
#include "VNLAction.h"
#include "hxFrameDockArea.h"
#include "viewers/QMultiImageViewer.h"
#include "workspaces/picture/ImageCombineViewWidget.h"
#include "workspaces/picture/ImageCompareParameterWidget.h"
#include "workspaces/picture/ImageCompareWidgets.h"
#include "workspaces/picture/ImageFileViewWidget.h"
#include "workspaces/picture/ImagePropertyWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GLayerForm.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QToolBar>
#include <QVBoxLayout>

ImageDifferFrame::ImageDifferFrame()
{
    // The panels come first because the workspace takes pointers to them in its constructor. The
    // log panel is the exception to the ownership here: it comes from the shared navigator and is
    // not created as a child of this frame.
    auto* layers = new GLayerForm(this);
    layers->setVisible(true);
    auto* differences = new GDiffItemForm(this);
    m_propertyPanel = new ImagePropertyWidget(this);
    HDCompareLogWidget* log = HDCompareLogTreeNavigator::getInstance()->getLogWidget();
    m_parameterPanel = new ImageCompareParameterWidget(this);
    m_workspace = new ImageCompareWidgets(log, m_parameterPanel, m_propertyPanel, differences, layers, this);
    // Must agree with the starting states of "2-Up" (unchecked) and "Overlay" (checked) in
    // createGroupFile; otherwise the first click on either would ask for what is already on
    // screen.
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
    // The slot has a bool and a plain overload, so its address alone is ambiguous; qOverload picks
    // the bool one to match the signal. The same holds for the reset slot below.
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
    adoptPanels(layers, differences, m_propertyPanel, m_parameterPanel, m_workspace, log);
}

ImageDifferFrame::~ImageDifferFrame() = default;

void ImageDifferFrame::initialize()
{
    // The base goes first: the dock area is used on the next line without a null test. Panels are
    // addressed in it by window title, so a title works as a key and must stay the one the panel
    // was docked under.
    CompareFrameBase::initialize();
    dockArea()->setDockWidgetTitleButtons(m_parameterPanel->windowTitle(), 0);
}

CompareFrameBase::DockStart ImageDifferFrame::dockStart() const
{
    return {false, false, false, true, false};
}

void ImageDifferFrame::placeDockArea(hxFrameDockArea* area)
{
    // This is the central widget's own layout, and Qt allows a widget just one, so the dock area
    // can be placed only once per frame.
    auto* layout = new QVBoxLayout(m_centralWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(area);
}

int ImageDifferFrame::legendField() const
{
    return ContravaRibbonStatusBar::FileLegendField;
}

void ImageDifferFrame::createGroupFile()
{
    using B = CompareFrameBase;
    using F = ImageDifferFrame;
    // Slots declared in this class need converting to the slot type the table holds; those of the
    // base go in as they are.
    const auto own = [](void (F::*slot)()) { return familySlot(slot); };
    // The side-by-side views start hidden, so "2-Up" starts unchecked: its first click shows them.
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
         true, false},
        {"View", "acOverlayView", "Overlay", "overlay-view.png", 3, &B::onOverlayView, &F::m_overlayAction,
         true, true},
        {"View", ShowFileBoxes, nullptr, nullptr, 0, nullptr, nullptr, false, false},
        {"View", "acNone", "None", nullptr, 3, nullptr, nullptr, false, false},
        {"Setting", "acParameters", "Parameters", "parameters.png", 3, &B::onParameters,
         &F::m_parametersAction, true, true},
    });
}

void ImageDifferFrame::resetToolBar(QToolBar* bar)
{
    if (!bar)
        return;
    // Emptying first lets the bar be filled again without doubled entries. The actions survive it,
    // since a tool bar only refers to actions added this way.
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
    bar->addWidget(makeToolBarShowFileBox(1, this));
    bar->addWidget(makeToolBarShowFileBox(2, this));
    updateActions();
}

void ImageDifferFrame::toggleDock(VNLAction* action, QWidget* panel)
{
    // The dock takes the action's checked state instead of flipping its own, so a repeated call
    // changes nothing and the button and panel cannot drift apart.
    if (action && dockArea())
        dockArea()->setDockWidgetVisible(panel->windowTitle(), isChecked(action), false);
}

// This frame makes no layer, difference or properties command: the three stay without effect and report
// nothing.
void ImageDifferFrame::onLayer()
{
    toggleDock(m_layerAction, layerPanel());
}

void ImageDifferFrame::onDifference()
{
    toggleDock(m_differenceAction, differencePanel());
}

void ImageDifferFrame::onProperties()
{
    toggleDock(m_propertiesAction, m_propertyPanel);
}

void ImageDifferFrame::onFullScreen()
{
    // The workspace's fit, the one the views get on opening.
    m_workspace->zoomToFit();
}

void ImageDifferFrame::applyShowFiles(bool file1, bool file2)
{
    // One bit per picture, affecting the overlay only: both boxes checked give ShowImage1 |
    // ShowImage2, the second alone gives ShowImage2, and neither gives 0.
    int mask = 0;
    if (file1)
        mask |= ImageCombineViewWidget::ShowImage1;
    if (file2)
        mask |= ImageCombineViewWidget::ShowImage2;
    m_workspace->getView3()->setShowMask(mask);
}

void ImageDifferFrame::onShowFile1StateChanged(int state)
{
    showFileChanged(1, state);
}

void ImageDifferFrame::onShowFile2StateChanged(int state)
{
    showFileChanged(2, state);
}

// Moves the offset by whole steps, writing only the axis that changes so the other keeps its
// value. From an offset of (12, 5), a dx of -1 sets X to 11 and leaves Y alone. The cast drops any
// fraction before the step is added.
void ImageDifferFrame::nudge(int dx, int dy)
{
    const HarlDiffer::Point2d offset = m_parameterPanel->getOptions().getOffset();
    if (dx != 0)
        m_parameterPanel->setOffsetX(int(offset.x) + dx);
    if (dy != 0)
        m_parameterPanel->setOffsetY(int(offset.y) + dy);
}

// Y counts downwards: from 5, Up gives 4 and Down gives 6.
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

// Every flag is written on each call, false ones included, which is what switches the previous
// mode off. Moving is set on the overlay alone, the view where both pictures lie on each other.
void ImageDifferFrame::applyToolMode(bool pan, bool dragSelect, bool align)
{
    m_workspace->getView1()->setPanEnable(pan);
    m_workspace->getView2()->setPanEnable(pan);
    m_workspace->getView3()->setPanEnable(pan);
    m_workspace->getView1()->setDrawTempEnable(dragSelect);
    m_workspace->getView2()->setDrawTempEnable(dragSelect);
    m_workspace->getView3()->setDrawTempEnable(dragSelect);
    m_workspace->getView3()->setMoveEnable(align);
}

void ImageDifferFrame::onLogin()
{
    KVXLoginManager::getInstance()->loginPrompt(KVXLaunchLoginPage);
}

// Deliberately without effect. The box comes by reference, so anything written to it here would
// reach the code that emitted the signal.
void ImageDifferFrame::onSelectionBoxChanged(HarlDiffer::Box2d&) {}

// The menu opens at the mouse pointer in screen coordinates, so the event itself is not read.
void ImageDifferFrame::contextMenuEvent(QContextMenuEvent*)
{
    showCompareMenu(QCursor::pos());
}
