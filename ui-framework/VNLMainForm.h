/*
 * Declares the window that documents and applications share: a document reaches the ribbon
 * builder, status bar and desktop through the IVNLMainForm getters, and an application changes the
 * window by overriding the virtual methods. The constructor is enough for the MDI area and the
 * desktop, but the builder and the status bar come only with initialize, so documents have to be
 * opened after it. Several hooks have empty bodies in the base class and wait to be filled.
 */
#pragma once

#include "IVNLMainForm.h"

#include "RibbonMainWindow.h"

#include <QPointer>

class IVNLSubWindowObject;
class QMdiSubWindow;
class QMenu;
class QSignalMapper;
class VNLAppDesktop;
class VNLMdiArea;
class VNLMdiSubWindow;
namespace HarloRibbon {
class RibbonPage;
class RibbonStyle;
} // namespace HarloRibbon

// The framework's ribbon main window: a ribbon bar over an MDI area with one sub-window per document,
// the ribbon builder and the application desktop. initialize runs the creation hooks an application main
// form overrides, in a fixed order, and loads the desktop; closing saves it.
class VNLMainForm : public HarloRibbon::RibbonMainWindow, public virtual IVNLMainForm
{
    Q_OBJECT
    Q_INTERFACES(IVNLMainForm)

public:
    VNLMainForm();
    ~VNLMainForm() override;

    void initialize(const QString& appPath);

    // IVNLMainForm
    IVNLToolBarBuilder* getToolBarBuilder() override;
    // Does nothing while the form has no status bar.
    void setStatusBarItems(const QStringList& items) override;
    QString getDesktopName() override;
    void spare1(void* arg) override;
    int mdiChildCount() override;
    // Null for an index outside 0 .. mdiChildCount() - 1.
    IVNLMDIChild* mdiChild(int index) override;
    IVNLMDIChild* activeMDIChild() override;
    void spare2(void* arg) override;
    bool spare3() override;
    bool spare4() override;
    IVNLMDIChild* openFile(const QString& fileName, bool flag, const QString& text1,
                           const QString& text2) override;
    QString getAppPath() override;
    IVNLAppDesktop* getDesktop() override;
    IVNLStatusBar* getStatusBar() override;
    void spare5(void* arg) override;
    // The form's own list, not a copy: facades added through the pointer are found by findUIFacade
    // and findUIFacadeBySuffix. It is valid as long as the form.
    QList<IVNLUIFacade*>* getUIFacadeList() override;
    IVNLUIFacade* findUIFacade(const QString& regionName) override;
    IVNLUIFacade* findUIFacadeBySuffix(const QString& suffix) override;
    bool spare6(void* arg) override;
    int spare7() override;
    VNLRibbonBar* getRibbonBar() override;

    virtual void loadDesktop();
    virtual void saveDesktop();
    // The MDI area's document sub-windows, in creation order.
    virtual QList<VNLMdiSubWindow*> subWindowList();
    virtual QString getWindowTitle();
    virtual void createActions();
    virtual void createMenuFile();
    virtual QAction* createSystemButton(const QString& text, const QString& title);
    virtual QAction* createSystemButton(const QIcon& icon, const QString& text, const QString& title);
    virtual void createMainRibbonBar();
    virtual void createQuickAccessBar();
    virtual void createOptions();
    virtual void createStatusBar();
    virtual void hook1();
    virtual void hook2();
    virtual void hook3();
    // Called last when another document window has become active, after updateMenus.
    virtual void hook4();
    // Runs near the end of initialize, before the desktop is loaded, and again after each change
    // of the active document window.
    virtual void updateMenus();
    virtual void initUIFacade();
    // An override returns a builder that the form then owns and deletes. It cannot store it
    // itself, m_builder being private; initialize does that.
    virtual IVNLToolBarBuilder* createToolBarBuilder();
    virtual void refreshChildActions();

    bool eventFilter(QObject* watched, QEvent* event) override;

    VNLMdiArea* mdiArea() const { return m_mdiArea; }
    HarloRibbon::RibbonStyle* ribbonStyle() const { return m_ribbonStyle; }
    QWidget* activeSubWindowWidget() const;
    VNLMdiSubWindow* activeVNLSubWindow() const;
    IVNLSubWindowObject* activeSubWindowObject() const;
    QMdiSubWindow* findSubWindow(const QString& fileName) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void refreshActionsOfChildFrames();
    void openFile();
    void cut();
    void copy();
    void paste();
    void about();
    void switchLayoutDirection();
    void setActiveSubWindow(QWidget* window);
    void options(QAction* action);
    void hideStatusBar(int state);
    void switchViewMode(int mode);
    void switchFrameTheme(int state);
    void setTabPositionLeft(bool state);
    void setTabPositionTop(bool state);
    void setTabPositionBottom(bool state);
    void setTabPositionRight(bool state);
    void focusChanged(QWidget* old, QWidget* now);
    void maximizeToggle();
    void minimizationChanged(bool minimized);
    void tabCloseRequested(int index);
    void currentPageChanged(HarloRibbon::RibbonPage* page);
    void updateUserInfoMenu();
    void updateWindowMenu();
    void onMDIChildActive();
    void horArrangeWindow();
    void verArrangeWindow();
    void showQuickAccessMenu(QMenu* menu);

private:
    void setUpMdiArea();
    void connectApplication();
    void arrangeWindows(bool horizontal);
    QString desktopName();

    QString m_appPath;
    // Owned; null until initialize, so the signal handlers check it.
    IVNLToolBarBuilder* m_builder = nullptr;
    VNLMdiArea* m_mdiArea = nullptr;
    // Clears itself when the window is destroyed, so onMDIChildActive does not call into a deleted
    // window.
    QPointer<VNLMdiSubWindow> m_lastActive;
    QSignalMapper* m_windowMapper = nullptr;
    // Belongs to the application, not to the form.
    HarloRibbon::RibbonStyle* m_ribbonStyle = nullptr;
    // Bare pointers the form does not delete; the searches skip null entries.
    QList<IVNLUIFacade*> m_facades;
    // Owned; there from the constructor on, so getDesktop works before initialize.
    VNLAppDesktop* m_desktop = nullptr;
};
