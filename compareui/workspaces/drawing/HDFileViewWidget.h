#pragma once

#include "HarlLibExport.h"
#include "results/HDDrawingStamp.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

class DWGViewer;
class FileViewNote;
class GCadModelContainer;
class GDifferItems;
class GScene;
class ICadLayers;
class ICadModel;
class GSceneService;
class ISingleSceneService;
class KVXPushButton;
class QLabel;
class QStackedLayout;

// One side of a drawing comparison: an empty page with an open button until a drawing is loaded, then a
// title bar ("[file name]") above the drawing. Drawings are read on the job thread while the window
// stays responsive; the view owns the models it loaded and its scene service. A drawing the view no longer
// shows is freed once nobody holds it.
class HARLLIB_EXPORT HDFileViewWidget : public QWidget
{
    Q_OBJECT
public:
    enum Page : int
    {
        EmptyPage = 0,
        DrawingPage = 1
    };

    HDFileViewWidget(QWidget* parent, bool showClose);
    ~HDFileViewWidget() override;

    // Loads and shows one layout (DWG/DXF) or page number (PDF) of a file. The same file and layout
    // again does nothing; a call while a drawing is loading is refused. A file that cannot be read leaves
    // the drawing shown before, or the empty page with its open button.
    void open(const QString& file, bool isClicked, QString layout);
    // Back to the empty page; the drawing shown last stays with the view until another is shown. A drawing
    // still loading is not shown.
    void close();

    // Whoever reads a model of this view beyond the moment it is shown (a thread) holds it: the view frees
    // a model it no longer shows once its holds are released. The handlers of opened must have let go of
    // the drawing shown before: it is freed as soon as they return, unless held.
    void holdModel(ICadModel* model);
    void releaseModel(ICadModel* model);
    // The models the view keeps: the one shown last and those still held.
    int modelCount() const;

    bool hasOpend() const { return m_opened; }
    bool isLoading() const { return m_loading; }
    QString fileName() const { return m_fileName; }
    QString getCurrentLayoutName() const { return m_layoutName; }
    ICadModel* model() const;
    // The version of the file the drawing shown was read from.
    HDDrawingStamp drawingStamp() const { return m_stamp; }
    ISingleSceneService* sceneService() const;
    // Shows a scene built away from the window from `builtFrom` (see GSceneService::adoptScene); false when
    // the view shows another drawing by now, whose entities the scene does not name.
    bool adoptScene(GScene& scene, ICadModel* builtFrom);
    DWGViewer* viewer() const { return m_viewer; }
    int currentPage() const;
    QString fileLabelText() const;
    // A line over the view, on either page, that tells the user what waits for this view (empty: none).
    void setNote(const QString& text);
    QString note() const;

    // The layouts of a CAD file, read again when reload is set, else the list read last.
    QStringList getLayoutNames(const QString& file, bool reload);

    void setDifferItems(GDifferItems* items);
    // From now on each entity is drawn in its own colour, as no comparison is shown; true when the view
    // drew compare colours until now. The scene is built anew at the next paint once invalidated, or
    // replaced by adoptScene.
    bool showOwnColours();
    void redraw();
    void setPanEnable(bool on);
    void setDrawTempEnable(bool on);
    void updateDifferInfo(int, int) {}

    // Start folder of the open-file dialog, shared by all views of this kind.
    static QString s_lastDir;
    // The filter of the open-file dialog: every kind the view reads.
    static QString openFileFilter();
    // Drawings only (DWG, DXF): for a view whose file is compared with a drawing.
    static QString drawingFileFilter();
    // What this view's open-file dialog offers (openFileFilter until set); a file of another kind that
    // the user names in the dialog is refused with a message, not read.
    void setFileFilter(const QString& filter) { m_fileFilter = filter; }
    QString fileFilter() const { return m_fileFilter; }
    bool offers(const QString& file) const;

signals:
    void opened(QString file, bool isClicked);
    // A load ended without showing its drawing: it could not be read (failed), or the view was closed
    // while it loaded.
    void openStopped(QString file, bool failed);
    // The view let go of the drawing it showed and shows none.
    void closed();

private slots:
    void onClose();
    void onOpen(bool checked);
    void onOpen();
    void onCurrentIndexChanged(QString text);
    void onCurrentTextChanged(QString text);
    void onEditTextChanged(QString text);
    void onActivated(QString text);

private:
    QWidget* makeEmptyPage(const QString& images);
    QWidget* makeTitleBar(const QString& images, bool showClose);
    // Reads a drawing into a new model of the container, and builds `scene` of it as the view shows it
    // when one is given; null (after telling the user) when it fails, or when the view was deleted while
    // it waited.
    ICadModel* loadModel(const QString& file, const QString& layout, ICadLayers* layers,
                         GScene* scene = nullptr, HDDrawingStamp* stamp = nullptr);
    // Shows the model, in `scene` when one was built of it.
    void showModel(ICadModel* model, GScene* scene = nullptr);
    void freeModelsNotInUse();
    // A message box over the view, waited for.
    void tell(const QString& text);
    static QString readerReason(const QString& error);

    KVXPushButton* m_openButton = nullptr;
    KVXPushButton* m_closeButton = nullptr;
    QLabel* m_fileLabel = nullptr;
    FileViewNote* m_note = nullptr;
    DWGViewer* m_viewer = nullptr;
    GCadModelContainer* m_container = nullptr;
    GSceneService* m_sceneService = nullptr;
    ICadModel* m_shown = nullptr; // the model shown last, kept after close
    QHash<ICadModel*, int> m_holds;
    bool m_opened = false;
    bool m_loading = false;
    bool m_closedWhileLoading = false;
    QString m_fileName;
    QString m_layoutName;
    HDDrawingStamp m_stamp;
    QString m_fileFilter = openFileFilter();
    QStringList m_layoutNames;
    QStackedLayout* m_pages = nullptr;
};
