#pragma once

#include "HarlLibExport.h"
#include "model/ICadModelListener.h"

#include <QRectF>
#include <QWidget>

#include <array>

class GFramelessWindowDragger;
class ICadModel;
class ISceneService;
class QPixmap;

// The overview window of a viewer: the whole drawing, the part the viewer shows as a green rectangle,
// a click recentres the viewer. A frameless tool window at the viewer's bottom-right corner.
class HARLLIB_EXPORT GAerialViewForm : public QWidget, public ICadModelListener
{
    Q_OBJECT
public:
    explicit GAerialViewForm(QWidget* parent);
    ~GAerialViewForm() override;

    // Detaches from the models of the previous service first; null detaches only.
    void attach(ISceneService* service);
    ISceneService* sceneService() const { return m_service; }
    // Codes 1 and 2 mark the overview stale; nothing is repainted here.
    void onModelChanged(int code) override;

    bool isStale() const { return m_stale; }
    double overviewScale() const { return m_overviewScale; }
    // The viewer's view in overview pixels; (0, 0, -1, -1) without a service.
    QRectF viewRect();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // One listener per watched model, so a model that goes away is forgotten alone.
    struct ModelWatch : ICadModelListener
    {
        GAerialViewForm* form = nullptr;
        ICadModel* model = nullptr;
        void onModelChanged(int code) override;
    };

    void detach();
    void drawOverview();

    ISceneService* m_service = nullptr;
    QPixmap* m_pixmap = nullptr;
    bool m_stale = true;
    double m_overviewScale = 1.0;
    GFramelessWindowDragger* m_dragger;
    std::array<ModelWatch, 2> m_watches;

    friend HARLLIB_EXPORT void placeAtViewerCorner(GAerialViewForm* window);
};

HARLLIB_EXPORT void attachSceneService(ISceneService* service, GAerialViewForm* window);
// Keeps the window's size (as wide as the viewer at most) with its bottom-right pixel one pixel inside the
// viewer's bottom-right pixel.
HARLLIB_EXPORT void placeAtViewerCorner(GAerialViewForm* window);
