#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "viewers/TCADLayerData.h"

#include "OdDbDatabase.h"
#include "OdGePlane.h"
#include "OdGePoint2d.h"
#include "OdGsLayoutHelper.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QPainter;

namespace caddb {
class OdDbHostAppServices;
}

// Shows a DWG/DXF drawing read into our CAD database: lists its layouts and switches between them, lists
// its layers and switches them on and off, zooms to the extents and with the wheel about the cursor, pans,
// converts between screen and world points, and tells when its camera changed so that another viewer can
// follow (connect cameraChanged of one to onCameraChanged of the other).
//
// Painted with QPainter; initializeGL, resizeGL and paintGL are the hooks its resize and paint events
// drive, for views that draw more (paintGL starts with the background fill). A database can be read on a
// worker thread (readDatabase) and handed over ready-made (setDatabase).
class HARLLIB_EXPORT TCADViewer : public QWidget
{
    Q_OBJECT

public:
    explicit TCADViewer(QWidget* parent = nullptr);
    ~TCADViewer() override;

    // Reads the file and shows its current layout. False, with the reason in errorString and the log,
    // when it cannot be read: the viewer is then empty.
    virtual bool open(const QString& file);
    virtual void close();
    // The layout names of the open drawing (both arguments are not used).
    virtual QStringList getLayoutNames(const QString& file = QString(), bool reload = false);
    virtual QString getCurrentLayoutName();
    // Shows another layout; the current one again changes nothing. False, with the reason logged, when it
    // cannot be shown: the viewer keeps what it showed.
    virtual bool changeToLayout(const QString& name);
    virtual QList<TCADLayerData> getLayers();
    virtual void setPanEnable(bool enable);
    virtual void zoomAll();
    virtual void setLayerIsOff(const QString& name, bool off);
    virtual QString fileName();
    virtual caddb::OdGsView* getActiveTopGsView();
    // Screen point to world point on the plane (the XY plane when none is given); with flags bit 2 (value
    // 2) the point on the view plane itself. False without an active view.
    virtual bool eyesTo(const QPoint& point, int flags, caddb::OdGePoint3d& out,
                        const caddb::OdGePlane* plane = nullptr);
    // World point to the view plane's coordinates (drawing units along the view's right and up axes, from
    // the view's centre). False without an active view.
    virtual bool wcsToScreen(const caddb::OdGePoint3d& world, caddb::OdGePoint2d& out);

    // Shows a database read elsewhere (see readDatabase); false when it cannot be shown.
    bool setDatabase(const caddb::OdDbDatabasePtr& database, const QString& file);
    // The same with the view of its current layout made beforehand (prepareView), which it takes when it
    // is that database's and layout's.
    bool setDatabase(const caddb::OdDbDatabasePtr& database, const QString& file,
                     const caddb::OdGsLayoutHelperPtr& prepared);
    // Sets up the view of the database's current layout and makes its picture, on any thread (the reader's
    // worker), so that showing a large drawing costs the GUI thread little. Null when it cannot.
    static caddb::OdGsLayoutHelperPtr prepareView(const caddb::OdDbDatabasePtr& database);
    // Reads a drawing on any thread; null with the reason in error when it cannot.
    static caddb::OdDbDatabasePtr readDatabase(const QString& file, QString* error = nullptr);
    // The same, telling its progress (0 to 100, on the reading thread); when progress answers false the
    // read stops and gives null.
    static caddb::OdDbDatabasePtr readDatabase(const QString& file, QString* error,
                                               const std::function<bool(int percent)>& progress);

    // How many drawings closed viewers are still freeing on workers.
    static int releasesRunning();

    caddb::OdDbDatabasePtr getDatabase() const { return m_database; }
    HarlDiffer::Box2d getSelectionBox() const { return {}; }
    bool isPanEnabled() const { return m_panEnable; }
    // The word shown over the view when its layout has nothing to draw; empty when it has something.
    QString emptyLayoutNote() const;
    QString errorString() const { return m_error; }
    int updateCounter() const { return m_updateCounter; }

    // Draws each frame into a picture of its own in pieces of a few tens of milliseconds, between
    // events, and shows the picture as it fills: a drawing of a million entities then never holds the
    // window up while it is drawn. Off by default (frames are drawn whole in the paint).
    void setProgressivePaint(bool on);
    bool isProgressivePaint() const { return m_progressive; }
    // Whether the frame of the current view is drawn whole (always when not progressive).
    bool isFrameComplete() const { return !m_progressive || !m_device || (m_frameComplete && !m_frameStale); }

    // Keeps the viewer from drawing while it lives (its update counter raised), for work that changes
    // what the viewer shows; the last one to end repaints. Harmless when the viewer goes first.
    class HARLLIB_EXPORT UpdateBracket
    {
    public:
        explicit UpdateBracket(TCADViewer* viewer);
        ~UpdateBracket();
        UpdateBracket(const UpdateBracket&) = delete;
        UpdateBracket& operator=(const UpdateBracket&) = delete;

    private:
        QPointer<TCADViewer> m_viewer;
    };

    // The database library is set up once per process, by the first viewer.
    class TTeighaInit
    {
    public:
        TTeighaInit();
        caddb::OdDbHostAppServices* services() const { return m_services; }

    private:
        caddb::OdDbHostAppServices* m_services;
    };
    static TTeighaInit* s_TTeighaInit;
    static QMutex s_TTeighaInitMutex;
    // How many times the set-up ran (once per process).
    static int teighaInitCount();
    // The set-up, made by the first caller on any thread.
    static TTeighaInit* teighaInit();

signals:
    void cameraChanged(caddb::OdGsView* pGsView);

protected slots:
    void onCameraChanged(caddb::OdGsView* pGsView);

protected:
    caddb::OdGsLayoutHelperPtr doChangeLayout(const caddb::OdDbDatabasePtr& database, const QString& layout);
    bool getUcsPlane(caddb::OdGePlane& plane, const caddb::OdGeVector3d* vector = nullptr);
    void beginUpdate() { ++m_updateCounter; }
    void endUpdate() { --m_updateCounter; }
    bool isUpdating() const { return m_updateCounter != 0; }
    void updateCursor();
    // Repaints what changed (camera, layers, size): a progressive frame starts again.
    void updateGL()
    {
        m_frameStale = true;
        update();
    }
    // The painter of the paint under way (null outside paintGL).
    QPainter* painter() const { return m_painter; }
    caddb::OdGsLayoutHelperPtr device() const { return m_device; }
    void setDevice(const caddb::OdGsLayoutHelperPtr& device) { m_device = device; }

    virtual void initializeGL();
    virtual void resizeGL(int w, int h);
    virtual void paintGL();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void fail(const QString& reason);
    caddb::OdDbLayerTableRecord* findLayer(const QString& name);
    void zoomAbout(caddb::OdGsView* view, const caddb::OdGePoint3d& p, double factor);
    void paintInPieces();
    // Says so over the view when the current layout has no entities: an empty view alone tells nothing.
    void updateEmptyLayoutNote();
    // Lets go of the drawing, freeing it on a worker when this viewer held its last reference.
    void releaseDrawing();

    caddb::OdDbDatabasePtr m_database;
    caddb::OdGsLayoutHelperPtr m_device;
    caddb::OdGsLayoutHelperPtr m_prepared; // taken by the next change to its layout
    caddb::OdGeVector3d m_panAnchor;
    caddb::OdGePoint3d m_storedEye;
    QString m_currentLayout;
    QStringList m_layoutNames;
    QString m_fileName;
    bool m_leftPressed = false;
    bool m_middlePressed = false;
    bool m_panEnable = true;
    QMutex m_mutex;
    int m_updateCounter = 0;
    bool m_initialized = false;
    QPainter* m_painter = nullptr;
    QString m_error;
    QLabel* m_emptyNote = nullptr;
    // The progressive frame: its picture, how far it is drawn, and what it shows.
    bool m_progressive = false;
    QImage m_frame;
    caddb::GsDrawCursor m_cursor;
    bool m_frameStale = true;
    bool m_frameComplete = false;
    uint64_t m_frameGeneration = 0;
};
