/*
 * Draws two drawings in one viewer through a combined scene service. The setters pass models or
 * visibility to the service and then have the viewer repaint; panning, temporary drawing and
 * selecting go straight to the viewer. A change of models goes through redraw, which invalidates
 * the service first, whereas a change of visibility only refreshes.
 */
#include "workspaces/drawing/HDCombineViewWidget.h"

#include "KVXStyleHelper.h"
#include "scene/GCombineSceneService.h"
#include "viewers/DWGViewer.h"

#include <QVBoxLayout>

HDCombineViewWidget::HDCombineViewWidget(QWidget* parent) : QWidget(parent)
{
    m_viewer = new DWGViewer(this);
    m_sceneService = new GCombineSceneService();
    *m_sceneService->getDrawFlags() |= DrawHighlighted;
    m_viewer->setSceneService(m_sceneService);
    m_viewer->setViewerName(QStringLiteral("[Overlay View]"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_viewer);
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
}

HDCombineViewWidget::~HDCombineViewWidget()
{
    // The viewer is deleted after this body: it must not reach the service any more.
    m_viewer->setSceneService(nullptr);
    delete m_sceneService;
}

void HDCombineViewWidget::setModel1(ICadModel* model)
{
    m_sceneService->setModel1(model);
    redraw();
}

void HDCombineViewWidget::setModel2(ICadModel* model)
{
    m_sceneService->setModel2(model);
    redraw();
}

void HDCombineViewWidget::setModel(ICadModel* model1, ICadModel* model2)
{
    // Sets both models before the single redraw, so no mixed pair is painted as it would be
    // between setModel1 and setModel2.
    m_sceneService->setModels(model1, model2);
    redraw();
}

void HDCombineViewWidget::redraw()
{
    // Invalidate comes first so that the refresh does not paint from the outdated scene.
    m_sceneService->invalidate();
    m_viewer->refresh();
}

void HDCombineViewWidget::close()
{
    m_sceneService->setTempEdo(nullptr);
    m_sceneService->setModels(nullptr, nullptr);
    // Viewer and service stay in place, so new models can be set after close.
    redraw();
}

void HDCombineViewWidget::setModelVisible(int mask)
{
    // A mask of 3 shows both drawings, 1 only the first, 2 only the second and 0 neither.
    m_sceneService->setModel1Visible(mask & Model1Visible);
    m_sceneService->setModel2Visible(mask & Model2Visible);
    m_viewer->refresh();
}

void HDCombineViewWidget::setPanEnable(bool on)
{
    m_viewer->setPanEnable(on);
}

void HDCombineViewWidget::setDrawTempEnable(bool on)
{
    m_viewer->setDrawTempEnable(on);
}

void HDCombineViewWidget::setSelectEnable(bool on)
{
    m_viewer->setSelectEnable(on);
}

void HDCombineViewWidget::onStateChanged1(int state)
{
    // Compared with Qt::Checked, since the partial state is 1 and would count as true if merely
    // converted to bool.
    m_sceneService->setModel1Visible(state == Qt::Checked);
    m_viewer->refresh();
}

void HDCombineViewWidget::onStateChanged2(int state)
{
    m_sceneService->setModel2Visible(state == Qt::Checked);
    m_viewer->refresh();
}
