#pragma once

#include "VNLWorkSpaceFrame.h"

#include <QList>
#include <QMetaObject>

class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
namespace HarloRibbon {
class RibbonBar;
class RibbonQuickAccessBar;
} // namespace HarloRibbon

// The root frame of a product document window. Its one item is the module frame named after the main
// form's mode ("VIEW" or "COMPARE"), which the UI plug-ins' frame factories make. It also carries the
// ribbon-level commands: help, about, login, feedback, the ribbon's display state and the page switches.
//
// The display state: 0 the ribbon in full, 1 minimised to its tabs, 2 minimised to a tool bar (no tabs;
// the quick-access commands Help, About, Login and FeedBack show in the title row instead). A document
// starts in state 2. The quick-access commands and the three display choices (in the quick access bar's
// customise menu) belong to the active document's frame: they go onto the shared ribbon when the frame
// is activated and leave it when it is deactivated.
class ContravaWorkspaceFrame : public VNLWorkSpaceFrame
{
    Q_OBJECT

public:
    enum RibbonState : int
    {
        RibbonShown = 0,
        RibbonMinimizedToTabs = 1,
        RibbonMinimizedToToolBar = 2
    };

    explicit ContravaWorkspaceFrame(const QString& itemName);
    ~ContravaWorkspaceFrame() override;

    void registerFrameFactory() override;
    using VNLWorkSpaceFrame::initialize;
    void initialize() override;
    QString getDefaultItemName() override;
    IVNLFrameLayout* createFrameLayout() override;
    IVNLFrameNavigator* createFrameNavigator() override;
    IVNLToolBar* createToolBar() override;
    void loadState() override;
    void saveState() override;
    bool getFreeOnChange() override;
    void updateActions() override;
    void getStatusBarItems(QStringList& items) override;
    // Makes the ribbon page current and switches to the module frame of that name; a name without a
    // module frame is logged and changes no frame.
    void setCurrentPage(const QString& pageName) override;

    int ribbonState() const { return m_ribbonState; }
    QString itemName() const { return m_itemName; }
    // The quick-access Help's own document in the program folder.
    static QString helpFilePath();
    // What the quick-access Help shows: its own document, or without it the "HELP.pdf" that the Help
    // command shows.
    static QString helpDocumentPath();
    // Help, About, Login, FeedBack.
    QList<QAction*> quickAccessActions() const;
    QAction* minimizeToTabAction() const { return m_minimizeToTabAction; }
    QAction* minimizeToToolBarAction() const { return m_minimizeToToolBarAction; }
    QAction* maximizeAction() const { return m_maximizeAction; }
    QToolBar* frameToolBar() const { return m_toolBar; }
    // The ribbon of the main form through the frame's builder; null without one.
    HarloRibbon::RibbonBar* ribbonBar();

protected:
    void doActivate() override;
    void doDeactivate() override;

private slots:
    void onHelp();
    void onAbout();
    void onLogin();
    void onFeedBack();
    void slotLoginFinished();
    void onPagePoping(bool& allow);
    void onMinimizeToTab();
    void onMinimizeToToolBar();
    void onMaximizeRibbon();
    void onViewPage();
    void onComparePage();
    void onAccountPage();
    void onHelpPage();
    void showQuickAccessCustomizeMenu(QMenu* menu);
    void minimizationChanged(bool minimized);

private:
    void createActions();
    // Checks the state's display choice, which applies it.
    void selectRibbonState(int state);
    void applyRibbonState(int state);
    void setQuickAccessActionsVisible(bool visible);
    void setRibbonPage(int index);
    void syncWithRibbon(bool minimized);
    void attachToRibbon();
    void detachFromRibbon();

    QAction* m_helpAction = nullptr;
    QAction* m_aboutAction = nullptr;
    QAction* m_loginAction = nullptr;
    QAction* m_feedBackAction = nullptr;
    QAction* m_minimizeToTabAction = nullptr;
    QAction* m_minimizeToToolBarAction = nullptr;
    QAction* m_maximizeAction = nullptr;
    QActionGroup* m_displayGroup = nullptr;
    QToolBar* m_toolBar = nullptr;
    int m_ribbonState = RibbonShown;
    QString m_itemName;
    QList<QMetaObject::Connection> m_ribbonConnections;
};
