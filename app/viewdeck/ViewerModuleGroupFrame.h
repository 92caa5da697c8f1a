#pragma once

#include "TPdfPageNoEdit.h"
#include "VNLModuleGroupFrame.h"
#include "ViewDeckExport.h"

#include "OdDbDatabase.h"
#include "OdGsLayoutHelper.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>

class DirViewer;
class DrawingReadPage;
class HDActionForAbout;
class HDActionForAccount;
class HDActionForHelp;
class HDActionForSupport;
class ICadEdo;
class QComboBox;
class QLabel;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidgetAction;
class TCADLayerWidget;
class TCADViewer;
class TPdfBookMarkWidget;
class TPdfPageNoEdit;
class TPdfViewer;
class ViewActionForCompare;
class ViewWidget;
class ViewerFrameAction;
class ContravaRibbonStatusBar;
class hxFrameDockArea;
class hxSpacerAction;
namespace HarlDiffer {
class Box2d;
}

// The module frame "VIEW": every opened drawing, PDF document and picture in a tab above a stack of
// viewers, a directory view on the left, the layer table and the PDF page and bookmark panel on the right,
// and a frame tool bar with the view commands, the compare entry, feedback, help, about and login.
class VIEWDECK_EXPORT ViewerModuleGroupFrame : public VNLModuleGroupFrame
{
    Q_OBJECT

public:
    ViewerModuleGroupFrame();
    ~ViewerModuleGroupFrame() override;

    // VNLFrame
    void registerFrameFactory() override;
    void initialize() override;
    void doActivate() override;
    void doDeactivate() override;
    IVNLFrameLayout* createFrameLayout() override;
    IVNLFrameNavigator* createFrameNavigator() override;
    IVNLToolBar* createToolBar() override;
    void loadState() override;
    void saveState() override;
    void doExecute(const QString& command, bool& handled, int show, int unused) override;
    bool getFreeOnChange() override;
    void updateActions() override;

    // Opens the file in a new tab, or selects the tab that already shows it; then fits the current view.
    // A file that cannot be read is reported and gets no tab. A drawing or a picture is read on a worker:
    // its tab shows the reader's progress at once and gets the document when it is ready, or goes (with
    // the message) when the file cannot be read. fileOpened tells the outcome.
    void openFile(const QString& path);
    // Drawing and picture tabs whose file is still being read.
    int drawingReadsRunning() const;
    void buildPdfGroup();
    void buildDwgGroup();
    void setPanChecked(bool checked);
    void rebuildFrameToolBar();

    // The viewer of the current tab, or null.
    QWidget* currentViewer() const;
    TPdfViewer* currentPdfViewer() const;
    TCADViewer* currentCadViewer() const;
    // The current tab's text without its surrounding blanks.
    QString currentTabText() const;
    // The file of a viewer of the stack.
    static QString viewerFile(QWidget* viewer);
    // The tab text of a path: one blank, the file name, one blank.
    static QString tabText(const QString& path);

    // The folder the open dialog starts in; one for every viewer frame of the process.
    static QString lastDir();
    static void setLastDir(const QString& dir);

    // Where the frame's messages go (a file that cannot be opened). The default is a warning box over the
    // frame; null restores it.
    using MessageHandler = std::function<void(const QString& message)>;
    static void setMessageHandler(MessageHandler handler);

    // An image of the program's image folder, or our own copy when the installation has none.
    static QString imageFile(const QString& folder, const QString& name);

    QTabBar* tabBar() const { return m_tabBar; }
    QStackedWidget* viewerStack() const { return m_viewerStack; }
    QToolBar* frameToolBar() const { return m_frameToolBar; }
    ViewWidget* centralWidget() const { return m_centralWidget; }
    TCADLayerWidget* layerTable() const { return m_layerTable; }
    TPdfBookMarkWidget* bookMarkPanel() const { return m_bookMarkPanel; }
    DirViewer* dirViewer() const { return m_dirViewer; }
    hxFrameDockArea* dockArea() const { return m_dockArea; }
    TPdfPageNoEdit* ribbonPageField() const { return m_ribbonPageField; }
    TPdfPageNoEdit* toolBarPageField() const { return m_toolBarPageField; }
    QComboBox* ribbonLayoutChooser() const { return m_ribbonLayoutChooser; }
    QComboBox* toolBarLayoutChooser() const { return m_toolBarLayoutChooser; }
    QLabel* toolBarPageCountLabel() const { return m_toolBarPageCountLabel; }
    ViewerFrameAction* openAction() const { return m_openAction; }
    ViewerFrameAction* closeAction() const { return m_closeAction; }
    ViewerFrameAction* rotateAction() const { return m_rotateAction; }
    ViewerFrameAction* fullScreenAction() const { return m_fullScreenAction; }
    ViewerFrameAction* panAction() const { return m_panAction; }
    ViewerFrameAction* previousAction() const { return m_previousAction; }
    ViewerFrameAction* nextAction() const { return m_nextAction; }
    ViewerFrameAction* layerAction() const { return m_layerAction; }
    ViewActionForCompare* compareAction() const { return m_compareAction; }
    HDActionForAccount* accountAction() const { return m_accountAction; }
    HDActionForAbout* aboutAction() const { return m_aboutAction; }
    HDActionForHelp* helpAction() const { return m_helpAction; }
    HDActionForSupport* feedbackAction() const { return m_feedbackAction; }

signals:
    // A file given to openFile is shown (ok) or was reported as unreadable; not for a selected tab.
    void fileOpened(const QString& file, bool ok);
    // The reader's progress (0 to 100) of a drawing or picture tab.
    void drawingReadProgress(const QString& file, int percent);

public slots:
    void onOpen();
    void onClose();
    void onPrevious();
    void onNext();
    void onRotate();
    void onFullScreen();
    void onPan();
    void onLayer();
    void onRefreshMouse(double x, double y);
    void onLayerVisibleChanged(QString layerName, bool isVisible);
    void onZoomToEdo(ICadEdo* edo, QRectF& abox);
    void onDiffItemCheckedChanged(QList<ICadEdo*> edos);
    void onDiffItemHighlightChanged(bool high);
    void applyButtonClicked(bool checked);
    void applyButtonClicked();
    void slotLoginFinished();
    void onSelectionBoxChanged(HarlDiffer::Box2d& selectionBox);
    void onTabChanged(int index);
    void onTabClosed(int index);
    void onPageNoEdited(QString text);
    void dwgLayoutActivated(QString text);
    void slotOpenFile(QString file);
    void onAfterGotoPageSignal(int pageNo);
    void pdfPageCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void pdfBookMarkCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void onPdfBookMarksTabChanged(QString tab);
    void onFileDoubleClicked(QString fileName);

private:
    void createActions();
    ViewerFrameAction* makeFrameAction(const QString& name, const QString& caption, const QString& group,
                                       const QString& icon, void (ViewerModuleGroupFrame::*slot)());
    void placeOnRibbon(const QString& group, const QString& name);
    TPdfPageNoEdit* makePageField();
    // Puts a new widget into one of the frame tool bar's widget actions, dropping the widget before.
    QWidgetAction* replaceToolBarWidget(QWidgetAction*& action, QWidget* widget);
    QWidget* createViewer(const QString& path, QString& error);
    void fitCurrentViewer();
    void onDrawingRead(DrawingReadPage* page, caddb::OdDbDatabasePtr database,
                       caddb::OdGsLayoutHelperPtr view, QString error);
    void onPictureRead(DrawingReadPage* page, QImage picture, QString error);
    // The document read takes its read page's place in its tab; without one (null) the tab goes and the
    // user is told why. True when the document is shown.
    bool showReadDocument(DrawingReadPage* page, QWidget* viewer, const QString& error);
    void reportUnreadable(const QString& file, const QString& error);
    void reportReadInPart(const QString& file, const QStringList& warnings);
    void showPage(int pageNo);
    void setPageFields(int pageNo);
    void setDockVisible(const QString& title, bool visible);
    ContravaRibbonStatusBar* statusBar();
    void report(const QString& message);

    ViewerFrameAction* m_openAction = nullptr;
    ViewerFrameAction* m_closeAction = nullptr;
    ViewerFrameAction* m_rotateAction = nullptr;
    ViewerFrameAction* m_fullScreenAction = nullptr;
    ViewerFrameAction* m_panAction = nullptr;
    ViewActionForCompare* m_compareAction = nullptr;
    HDActionForAccount* m_accountAction = nullptr;
    HDActionForAbout* m_aboutAction = nullptr;
    HDActionForHelp* m_helpAction = nullptr;
    HDActionForSupport* m_feedbackAction = nullptr;
    ViewerFrameAction* m_previousAction = nullptr;
    ViewerFrameAction* m_nextAction = nullptr;
    // The ribbon's widgets belong to the ribbon records once placed; they may go with their group.
    QPointer<QWidget> m_ribbonPageWidget;
    QPointer<TPdfPageNoEdit> m_ribbonPageField;
    QPointer<QLabel> m_ribbonPageCountLabel;
    QPointer<QWidget> m_ribbonLayoutWidget;
    QPointer<QComboBox> m_ribbonLayoutChooser;
    ViewerFrameAction* m_layerAction = nullptr;
    QPointer<TPdfPageNoEdit> m_toolBarPageField;
    QPointer<QLabel> m_toolBarPageCountLabel;
    QPointer<QComboBox> m_toolBarLayoutChooser;
    QPointer<QLabel> m_toolBarLayoutLabel;
    ViewWidget* m_centralWidget = nullptr;
    QTabBar* m_tabBar = nullptr;
    QStackedWidget* m_viewerStack = nullptr;
    TCADLayerWidget* m_layerTable = nullptr;
    hxFrameDockArea* m_dockArea = nullptr;
    TPdfBookMarkWidget* m_bookMarkPanel = nullptr;
    QToolBar* m_frameToolBar = nullptr;
    DirViewer* m_dirViewer = nullptr;

    QVBoxLayout* m_box = nullptr;
    // The frame tool bar's own widget actions (owned by the frame, each owning its widget).
    QWidgetAction* m_pageFieldAction = nullptr;
    QWidgetAction* m_pageCountAction = nullptr;
    QWidgetAction* m_layoutLabelAction = nullptr;
    QWidgetAction* m_layoutChooserAction = nullptr;
    // One spacer for every rebuild of the frame tool bar.
    hxSpacerAction* m_spacer = nullptr;
    QWidgetAction* m_spacerAction = nullptr;
};
