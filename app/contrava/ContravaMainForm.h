#pragma once

#include "KVXUtilityMainForm.h"

#include <QAbstractNativeEventFilter>
#include <QString>

class ContravaUIFacade;
class IVNLMDIChild;

// The product's ribbon main window. The program has two: the viewer window (mode "VIEW") and the compare
// window (mode "COMPARE"); the mode names the module frame its document windows show. The form owns the
// UI facade that loads the UI plug-ins, carries the product status bar, keeps its desktop in the user's
// product folder and, as the viewer window, receives the files a second start of the program hands over.
class ContravaMainForm : public KVXUtilityMainForm, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    ContravaMainForm();
    ~ContravaMainForm() override;

    QString mode() const { return m_mode; }
    // Set before the window is initialised.
    void setMode(const QString& mode) { m_mode = mode; }
    ContravaUIFacade* contravaFacade() const { return m_facade; }
    // Shows the document windows as tabs, each with its close button: the compare window holds one
    // document per comparison, and each must stay reachable and closable.
    void showDocumentsAsTabs();

    // KVXUtilityMainForm / VNLMainForm
    void loadDesktop() override;
    void saveDesktop() override;
    void createActions() override;
    void createMenuFile() override;
    void createMainRibbonBar() override;
    void createQuickAccessBar() override;
    void createOptions() override;
    void createStatusBar() override;
    void updateMenus() override;
    IVNLToolBarBuilder* createToolBarBuilder() override;
    QString getDefaultItem() override;
    int getQAAppMinLeftLoc() override;
    int getQAAppMaxRightLoc() override;
    // Any file request opens a new document window; the arguments are not used.
    IVNLMDIChild* openFile(const QString& fileName, bool flag, const QString& text1,
                           const QString& text2) override;

    // The QA area's right end for a vertical screen resolution: resolution / 96 x 110, truncated.
    static int qaMaxRightForDpi110(qreal dpi);
    // The desktop's name: the form's own, else "DefaultDesktop".
    QString desktopNameOrDefault();
    // The folder of the desktop: the user's product folder.
    static QString desktopFolder();

    // Native messages are not used for the hand-off on this system (see receiveHandOff): never handled.
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

public slots:
    // Opens one new document window and returns it.
    IVNLMDIChild* open();
    // The same as open().
    void showStartup();
    // A path handed over by a second start of the program: an absolute path goes to the engine once this
    // slot has returned (the viewer opens it, or says why it cannot), a relative one is dropped; the window
    // comes forward either way (restored when minimised).
    void receiveHandOff(const QString& path);
    // Opens an absolute path in this window's viewer once the caller has returned, and brings the window
    // forward. A window whose documents were all closed gets a new one first: it is the one that opens it.
    void showFileInViewer(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void bringToFront();
    void ensureDocument();

    ContravaUIFacade* m_facade = nullptr;
    QString m_mode;
};
