#pragma once

#include "OdGeMatrix3d.h"
#include "OdGePoint2d.h"
#include "OdGsClientViewInfo.h"
#include "OdGsDCRect.h"
#include "OdSmartPtr.h"

#include <cstddef>
#include <memory>
#include <vector>

class QDeadlineTimer;
class QPainter;

namespace caddb {

// Where a picture drawn in pieces stands: the view, then its lines, fills and texts in turn.
struct GsDrawCursor
{
    enum Phase
    {
        Lines,
        Fills,
        Texts,
        Done
    };
    int view = 0;
    int phase = Lines;
    size_t item = 0;
    size_t offset = 0;
    size_t stage = 0; // the stage of the drawing order being drawn (GsDrawList)
};

class GsDrawList;
class OdDbViewportTableRecord;
class OdGiDrawable;
class OdGsDevice;
class OdGsModel;

// One view of a device: a camera (eye position, target, up vector, field width and height, parallel
// projection) looking at the drawables added to it, drawn into its rectangle of the device.
//
// Coordinates: world -> eye (viewingMatrix: origin at the target, x right, y up, z towards the eye) ->
// normalised (projectionMatrix: the field fits into -1..1, the window's aspect kept) -> device pixels
// (screenMatrix).
class CADDB_EXPORT OdGsView : public OdRxObject
{
public:
    enum Projection
    {
        kParallel = 0,
        kPerspective = 1
    };

    OdGsView(OdGsDevice* device, const OdGsClientViewInfo& info);
    ~OdGsView() override;

    OdGsDevice* device() const { return m_device; }
    void clientViewInfo(OdGsClientViewInfo& info) const { info = m_info; }

    // Camera
    OdGePoint3d position() const { return m_position; }
    OdGePoint3d target() const { return m_target; }
    OdGeVector3d upVector() const { return m_up; }
    double fieldWidth() const { return m_fieldWidth; }
    double fieldHeight() const { return m_fieldHeight; }
    bool isPerspective() const { return false; }
    void setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& up,
                 double fieldWidth, double fieldHeight, Projection projection = kParallel);
    // From a saved view: its centre and size.
    void setView(const OdDbViewportTableRecord& viewport);
    // Moves the camera by a vector of eye coordinates.
    void dolly(const OdGeVector3d& v);
    void dolly(double x, double y, double z) { dolly(OdGeVector3d(x, y, z)); }
    // Larger factors show less.
    void zoom(double factor);
    // Shows the box whole.
    void zoomExtents(const OdGePoint3d& minPt, const OdGePoint3d& maxPt);

    OdGeMatrix3d viewingMatrix() const;
    OdGeMatrix3d eyeToWorldMatrix() const;
    OdGeMatrix3d projectionMatrix() const;
    OdGeMatrix3d screenMatrix() const;
    OdGeMatrix3d worldToDeviceMatrix() const;

    // The view's rectangle as shares of the device (0..1, lower left and upper right).
    void setViewport(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight);
    void getViewport(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const;
    // The same in device pixels.
    OdGsDCRect deviceRect() const;

    void show() { m_visible = true; }
    void hide() { m_visible = false; }
    bool isVisible() const { return m_visible; }

    // Drawables shown by the view (held while shown).
    void add(OdGiDrawable* drawable, OdGsModel* model);
    bool erase(OdGiDrawable* drawable);
    void eraseAll();
    // The picture is made again at the next update.
    void invalidate();
    // Draws into the painter (called by the device's update).
    void draw(QPainter& painter);
    // Draws on from the cursor until the deadline; true when the view is drawn whole.
    bool drawSome(QPainter& painter, GsDrawCursor& at, const QDeadlineTimer& deadline);
    // Makes the picture now (any thread, while nobody draws the view).
    void prepare();

private:
    OdGsDevice* m_device;
    OdGsClientViewInfo m_info;
    OdGePoint3d m_position{0, 0, 1};
    OdGePoint3d m_target;
    OdGeVector3d m_up{0, 1, 0};
    double m_fieldWidth = 1.0;
    double m_fieldHeight = 1.0;
    OdGePoint2d m_lowerLeft{0, 0};
    OdGePoint2d m_upperRight{1, 1};
    bool m_visible = true;
    std::vector<OdSmartPtr<OdGiDrawable>> m_drawables;
    // The databases of the drawables, whose layers the picture asks.
    std::vector<OdSmartPtr<OdRxObject>> m_databases;
    std::unique_ptr<GsDrawList> m_picture;
};

using OdGsViewPtr = OdSmartPtr<OdGsView>;

} // namespace caddb
