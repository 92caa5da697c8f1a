/*
 * Builds the panels and ribbon commands of a CAD-database comparison and passes what the user does
 * on to the workspace. The base class calls the overrides here for tool modes, file visibility and
 * the preparation of a comparison, and each turns the request into calls on the three views or the
 * panels. Camera moves need no help from the frame, since the views are linked to each other. The
 * log panel is not made here but comes from the shared log navigator.
 */
#include "workspaces/caddb/TCADDifferFrame.h"

#include "KVXCollector.h"
#include "VNLAction.h"
#include "workspaces/caddb/TCADCombineViewWidget.h"
#include "workspaces/caddb/TCADCompareParameterWidget.h"
#include "workspaces/caddb/TCADCompareWidgets.h"
#include "workspaces/caddb/TCADFileViewWidget.h"
#include "workspaces/caddb/TCADPropertyWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GLayerForm.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"

#include <QCheckBox>

TCADDifferFrame::TCADDifferFrame()
{
    auto* layers = new GLayerForm(this);
    auto* differences = new GDiffItemForm(this);
    m_properties = new TCADPropertyWidget(this);
    HDCompareLogWidget* log = IKVXSingleton<HDCompareLogTreeNavigator>::getInstance()->getLogWidget();
    m_parameters = new TCADCompareParameterWidget(this);
    // The workspace keeps plain pointers to the panels, so they are made before it. The frame is
    // the parent of them all.
    m_workspace = new TCADCompareWidgets(log, m_parameters, m_properties, differences, layers, this);

    connect(m_parameters, &TCADCompareParameterWidget::applyButtonClicked, this,
            qOverload<bool>(&TCADDifferFrame::applyButtonClicked));
    // Comes last, when every panel and the workspace exist, because it takes them all at once.
    adoptPanels(layers, differences, m_properties, m_parameters, m_workspace, log);
    KVXCollector::getInstance()->sendScreenView(QStringLiteral("Main"));
}

TCADDifferFrame::~TCADDifferFrame() = default;

CompareFrameBase::DockStart TCADDifferFrame::dockStart() const
{
    return {true, false, false, true, true};
}

void TCADDifferFrame::updateActions() {}

void TCADDifferFrame::createGroupFile()
{
    using B = CompareFrameBase;
    using F = TCADDifferFrame;
    // The handlers are named through the base class, but a pointer to a virtual method still
    // reaches the override: AutoFit ends in onFullScreen() of this class. The row of the file
    // boxes has no handler of its own; the state of those boxes is read in
    // onShowFileStateChanged().
    makeActions({
        {"Tool", "acCompare", "Compare", "compare.png", 3, &B::onCompare, &F::m_compareAction, false, false},
        {"Tool", "acDragSelect", "Select", "drag-select.png", 3, &B::onDragSelect, &F::m_dragSelectAction,
         true, false},
        {"Tool", "acPan", "Pan", "pan.png", 3, &B::onPan, &F::m_panAction, true, true},
        {"Tool", "acAlign", "Coincide", "align.png", 3, &B::onAlign, &F::m_alignAction, true, false},
        {"Tool", "acFullScreen", "AutoFit", "fullscreen.png", 3, &B::onFullScreen, &F::m_fullScreenAction,
         false, false},
        {"View", "acSideBySide", "2-Up", "side-by-side-view.png", 3, &B::onSideBySide, &F::m_sideBySideAction,
         true, true},
        {"View", "acOverlayView", "Overlay", "overlay-view.png", 3, &B::onOverlayView, &F::m_overlayAction,
         true, true},
        {"View", ShowFileBoxes, nullptr, nullptr, 0, nullptr, nullptr, false, false},
        {"View", "acNone", "None", nullptr, 3, nullptr, nullptr, false, false},
        {"Setting", "acLayer", "Layer", "layer.png", 3, &B::onLayer, &F::m_layerAction, true, false},
        {"Setting", "acDifference", "Difference", "list.png", 3, &B::onDifference, &F::m_differenceAction,
         true, true},
        {"Setting", "acParameters", "Parameters", "parameters.png", 3, &B::onParameters,
         &F::m_parametersAction, true, true},
    });
}

// The order is fixed, whichever box was ticked first: Layer and Color ticked give "Color,Layer".
// With no box ticked the result is empty.
QString TCADDifferFrame::compareTypeLabel() const
{
    QStringList names;
    if (m_parameters->colorBox()->isChecked())
        names << QStringLiteral("Color");
    if (m_parameters->lineTypeBox()->isChecked())
        names << QStringLiteral("Linetype");
    if (m_parameters->layerBox()->isChecked())
        names << QStringLiteral("Layer");
    return names.join(QLatin1Char(','));
}

// Brings the options up to date and adds the filter names to the labels. The names are read from
// the check boxes themselves, not from the options.
void TCADDifferFrame::prepareCompare(QMap<QString, QString>& labels)
{
    m_parameters->updateOptions();
    labels.insert(QStringLiteral("CompareType"), compareTypeLabel());
}

// Zooms the first drawing, or the second when the first view is empty. With neither open nothing
// happens.
void TCADDifferFrame::onFullScreen()
{
    // The other views follow the camera of the one zoomed.
    if (m_workspace->getView1()->hasOpend())
        m_workspace->getView1()->viewer()->zoomAll();
    else if (m_workspace->getView2()->hasOpend())
        m_workspace->getView2()->viewer()->zoomAll();
}

// Affects the overlay only; the two file views go on showing their drawings. The first file alone
// gives mask 1, the second alone 2, both give 3, and 0 hides both.
void TCADDifferFrame::applyShowFiles(bool file1, bool file2)
{
    int mask = 0;
    if (file1)
        mask |= TCADCombineViewWidget::Model1Visible;
    if (file2)
        mask |= TCADCombineViewWidget::Model2Visible;
    m_workspace->getView3()->setModelVisible(mask);
    m_workspace->getView3()->redraw();
}

void TCADDifferFrame::onShowFileStateChanged(int)
{
    // The signal's argument tells the state of one box only, so both are read afresh.
    applyShowFiles(showFile1Box()->isChecked(), showFile2Box()->isChecked());
}

// Only panning matters to these views. Drag select and align both arrive with pan false, which
// simply turns panning off in all three.
void TCADDifferFrame::applyToolMode(bool pan, bool, bool)
{
    m_workspace->getView1()->viewer()->setPanEnable(pan);
    m_workspace->getView2()->viewer()->setPanEnable(pan);
    m_workspace->getView3()->setPanEnable(pan);
}

void TCADDifferFrame::onLayerVisibleChanged()
{
    // The views of this path keep no layer models; the overlay is drawn again.
    m_workspace->getView3()->redraw();
}

// Needs both drawings open, and leaves the caller's rectangle unchanged.
void TCADDifferFrame::onZoomToEdo(ICadEdo* edo, QRectF&)
{
    // The views have no scene to zoom: the entity is shown in the property panel.
    if (m_workspace->getView1()->hasOpend() && m_workspace->getView2()->hasOpend())
        m_properties->setCurrent(edo);
}

// The workspace writes the marks to the log and redraws the overlay; an empty list stops here.
void TCADDifferFrame::onDiffItemCheckedChanged(QList<ICadEdo*> edos)
{
    if (m_workspace->getView1()->hasOpend() && m_workspace->getView2()->hasOpend() && !edos.isEmpty())
        m_workspace->checkedChanged(edos);
}

void TCADDifferFrame::onDiffItemHighlightChanged(bool)
{
    m_workspace->getView3()->redraw();
}

void TCADDifferFrame::onNew() {}

void TCADDifferFrame::onImport() {}

void TCADDifferFrame::onExport() {}
