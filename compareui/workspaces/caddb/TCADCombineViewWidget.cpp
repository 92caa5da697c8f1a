/*
 * Shows two drawings on one device as two views lying over each other. The first view comes with
 * drawing 1's layout; the second is added for drawing 2 and takes the first one's camera and
 * rectangle before each paint, so moving the first view moves both. A build that fails leaves no
 * views and no device, and painting then just clears the window.
 */
#include "workspaces/caddb/TCADCombineViewWidget.h"

#include "KVXStyleHelper.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbObjectIterator.h"
#include "OdDbViewportTable.h"
#include "OdDbViewportTableRecord.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTCADCombineView, "contrava.workspaces.caddb")

using namespace caddb;

TCADCombineViewWidget::TCADCombineViewWidget(QWidget* parent) : TCADViewer(parent)
{
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
}

TCADCombineViewWidget::~TCADCombineViewWidget()
{
    m_view2.release();
}

// Drawing 2's layout name is ignored, since its model space is what gets shown. Exceptions derived
// from std::exception end here as a logged warning and false.
bool TCADCombineViewWidget::setModel(OdDbDatabasePtr db1, const QString& layout1, OdDbDatabasePtr db2,
                                     const QString&)
{
    // Nothing half-built is drawn, and the counter comes down however this ends.
    UpdateBracket bracket(this);
    try {
        buildOverlay(db1, layout1, db2);
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcTCADCombineView).noquote()
            << "The overlay of the two drawings cannot be shown:" << e.what();
    }
    // The build may have stopped halfway, so whatever views it made are dropped along with the
    // device.
    m_view1 = nullptr;
    m_view2.release();
    setDevice(OdGsLayoutHelperPtr());
    return false;
}

void TCADCombineViewWidget::buildOverlay(const OdDbDatabasePtr& db1, const QString& layout1,
                                         const OdDbDatabasePtr& db2)
{
    // The old views go before the device does, so no view of a former device is left if a step
    // below throws.
    m_view1 = nullptr;
    m_view2.release();
    setDevice(OdGsLayoutHelperPtr());
    if (!db1 || !db2)
        throw OdError(eInvalidInput, "a drawing is missing");
    const OdGsLayoutHelperPtr device = doChangeLayout(db1, layout1);
    setDevice(device);
    m_view1 = device->viewAt(0);
    addSecondView(device, db2);
    followFirstView();
    resizeGL(width(), height());
}

void TCADCombineViewWidget::addSecondView(const OdGsLayoutHelperPtr& device, const OdDbDatabasePtr& db2)
{
    const OdDbViewportTablePtr table = db2->getViewportTableId().safeOpenObject();
    const OdDbSymbolTableIteratorPtr it = table->newIterator();
    // Without a saved view drawing 2 has no view: the overlay shows drawing 1 alone.
    if (it->done())
        return;
    // The new view starts with the first view's client settings; only the viewport id is switched
    // to drawing 2's first record.
    OdGsClientViewInfo info;
    m_view1->clientViewInfo(info);
    info.viewportObjectId = it->getRecordId();
    OdGsViewPtr view = device->createView(&info);
    device->addView(view.get());
    view->setView(*OdDbViewportTableRecordPtr(it->getRecord()));
    m_view2 = view;
    const OdDbBlockTableRecordPtr space = db2->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr e = space->newIterator(); !e->done(); e->step())
        m_view2->add(e->entity().get(), device->gsModel());
}

void TCADCombineViewWidget::followFirstView()
{
    if (!m_view1 || !m_view2)
        return;
    // The projection is set to parallel whatever the first view uses.
    m_view2->setView(m_view1->position(), m_view1->target(), m_view1->upVector(), m_view1->fieldWidth(),
                     m_view1->fieldHeight(), OdGsView::kParallel);
    OdGePoint2d lowerLeft, upperRight;
    m_view1->getViewport(lowerLeft, upperRight);
    m_view2->setViewport(lowerLeft, upperRight);
}

// The mask only takes effect in paintGL, which shows or hides each view by its bit; a mask of 0
// hides both drawings.
void TCADCombineViewWidget::setModelVisible(int mask)
{
    m_mask = mask;
    update();
}

void TCADCombineViewWidget::close()
{
    UpdateBracket bracket(this);
    // The views are let go before the base class closes the drawing.
    m_view1 = nullptr;
    m_view2.release();
    TCADViewer::close();
}

void TCADCombineViewWidget::setPanEnable(bool enable)
{
    TCADViewer::setPanEnable(enable);
}

void TCADCombineViewWidget::paintGL()
{
    if (isUpdating() || !painter())
        return;
    if (!device() || !m_view1) {
        TCADViewer::paintGL(); // clears the window
        return;
    }
    // This has to come before the base class paints, or drawing 2 would lag a frame behind a pan
    // or zoom.
    followFirstView();
    if (m_mask & Model1Visible)
        m_view1->show();
    else
        m_view1->hide();
    if (m_view2) {
        if (m_mask & Model2Visible)
            m_view2->show();
        else
            m_view2->hide();
    }
    TCADViewer::paintGL();
}
