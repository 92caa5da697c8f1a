/*
 * Changes the ribbon directly, with pages and groups addressed by strings and actions passed as
 * objects. There are two families of operations: one takes page and group names, such as
 * addPage(), removePage() and hasPage(), and the other takes titles, such as addPageAfter(),
 * deletePage() and hasRibbonPage(). Both the main window and the workspace frame hand out a
 * builder, so state such as the refresh mode or the current page may matter to other callers.
 */
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class IVNLAction;
class IVNLDropDownMenu;
class QAction;
class QWidget;

// Builds ribbon pages, groups and actions by name; the pages "MenuFile", "QuickAccessBar" and "Options" go
// to the option bars outside the ribbon pages.
class __attribute__((visibility("default"))) IVNLToolBarBuilder
{
public:
    virtual ~IVNLToolBarBuilder() {}
    virtual bool spare1(void* arg1, void* arg2) = 0;
    virtual bool addPage(const QString& pageName, const QString& afterPageName) = 0;
    // The two overloads differ only in the icon. A subclass that overrides one of them hides the
    // other from calls made through the subclass.
    virtual void addGroup(const QString& pageName, const QString& groupName, const QString& afterGroupName,
                          const QIcon& icon, bool centering, bool grouping) = 0;
    virtual void addGroup(const QString& pageName, const QString& groupName, const QString& afterGroupName,
                          bool centering, bool grouping) = 0;
    virtual bool insertPage(const QString& pageName, int index) = 0;
    // The index stands before the two flags, and an int passed as a bool compiles: 0, 1, 2 means
    // index 0 with both flags true.
    virtual void insertGroup(const QString& pageName, const QString& groupName,
                             const QString& beforeGroupName, const QIcon& icon, int index, bool centering,
                             bool grouping) = 0;
    virtual void insertGroup(const QString& pageName, const QString& groupName,
                             const QString& beforeGroupName, int index, bool centering, bool grouping) = 0;
    virtual bool removePage(const QString& pageName) = 0;
    virtual bool removeGroup(const QString& pageName, const QString& groupName) = 0;
    // Takes the QAction itself, where the tool bar's addAction() takes a name, so the action must
    // exist before this call.
    virtual void addAction(const QString& pageName, const QString& groupName, QAction* action,
                           const QString& menuPath, int style, int popupMode, const QString& beforeName,
                           bool inPopup) = 0;
    // Needs the action's name as well as the IVNLAction, and passes data ahead of number.
    virtual bool addAction2Widget(const QString& pageName, const QString& groupName,
                                  const QString& actionName, const QString& userDataCode, IVNLAction* action,
                                  void* data, int number) = 0;
    // Keep the returned action: removeWidgetAction() and getActionWidget() ask for an action, not
    // for the widget.
    virtual QAction* addWidget(const QString& pageName, const QString& groupName, QWidget* widget) = 0;
    // Has two flags side by side at the end, separatorFlag first and inPopup second.
    virtual QAction* addSeparator(const QString& pageName, const QString& groupName, const QString& menuPath,
                                  bool separatorFlag, bool inPopup) = 0;
    virtual QAction* addMenuSeparator(const QString& pageName, const QString& groupName,
                                      const QString& menuPath) = 0;
    virtual void setPageVisible(const QString& pageName, bool visible) = 0;
    virtual bool setGroupVisible(const QString& pageName, const QString& groupName, bool visible) = 0;
    virtual bool hasPage(const QString& pageName) = 0;
    virtual bool hasGroup(const QString& pageName, const QString& groupName) = 0;
    virtual void refresh() = 0;
    // Code that switches this for a batch of changes should read isAutoRefresh() first and put
    // that value back, since other callers may rely on it.
    virtual void setAutoRefresh(bool autoRefresh) = 0;
    virtual bool isAutoRefresh() = 0;
    virtual void removeAction(const QString& pageName, const QString& groupName, QAction* action,
                              const QString& menuPath) = 0;
    // Differs from the next overload only in the extra integer; giving a fifth argument selects
    // this one.
    virtual bool removeWidgetAction(const QString& pageName, const QString& groupName, QAction* action,
                                    const QString& menuPath, int unused) = 0;
    virtual bool removeWidgetAction(const QString& pageName, const QString& groupName, QAction* action,
                                    const QString& menuPath) = 0;
    // The way back from an action to its widget in one group; the group is needed along with the
    // action.
    virtual QWidget* getActionWidget(const QString& pageName, const QString& groupName, QAction* action) = 0;
    virtual void setGroupControlsGrouping(const QString& pageName, const QString& groupName,
                                          bool grouping) = 0;
    virtual void setGroupControlsCentering(const QString& pageName, const QString& groupName,
                                           bool centering) = 0;
    // Takes a position, not a name, and pageIndex() supplies it. Fetch the index just before use,
    // because inserting, removing or moving pages shifts it: a page at 2 is at 3 after another is
    // inserted at 0.
    virtual void setCurrentPage(int index) = 0;
    virtual int pageIndex(const QString& pageName) = 0;
    // Takes the action as a QAction, while the entries added later by addMenuAction() are
    // IVNLAction objects.
    virtual IVNLDropDownMenu* addDropDownMenu(const QString& pageName, const QString& groupName,
                                              const QString& name, int style, int popupMode,
                                              const QString& text, int number, QAction* action,
                                              bool option2) = 0;
    // Finds a menu again by the page, group and name given to addDropDownMenu().
    virtual IVNLDropDownMenu* getActionMenu(const QString& pageName, const QString& groupName,
                                            const QString& name) = 0;
    virtual bool removeActionMenu(const QString& pageName, const QString& groupName, const QString& name) = 0;
    virtual bool addMenuAction(const QString& pageName, const QString& groupName, const QString& menuName,
                               IVNLAction* action, int number) = 0;
    // Gets a number but no action, unlike addMenuAction() and removeMenuAction().
    virtual bool insertMenuAction(const QString& pageName, const QString& groupName, const QString& menuName,
                                  int number) = 0;
    virtual bool removeMenuAction(const QString& pageName, const QString& groupName, const QString& menuName,
                                  IVNLAction* action) = 0;
    // Returns a widget, where addPage() returns only a bool.
    virtual QWidget* addPageAfter(const QString& title, const QString& afterTitle) = 0;
    virtual void addGroupAfter(const QString& pageTitle, const QString& groupTitle,
                               const QString& afterGroupTitle, bool centering, bool grouping) = 0;
    virtual void deletePage(const QString& title) = 0;
    virtual void deleteGroup(const QString& pageTitle, const QString& groupTitle) = 0;
    // Has no menu path, and beforeText comes last; addAction() takes the menu path before style
    // and ends with inPopup.
    virtual void insertAction(const QString& pageName, const QString& groupName, QAction* action, int style,
                              int popupMode, const QString& beforeText) = 0;
    virtual void movePage(const QString& title, const QString& toTitle) = 0;
    virtual void moveGroup(const QString& pageTitle, const QString& groupTitle,
                           const QString& toGroupTitle) = 0;
    virtual bool hasRibbonPage(const QString& title) = 0;
    // Takes no page, so a true result does not tell which page has the group; hasGroup() asks
    // about one page.
    virtual bool hasRibbonGroup(const QString& title) = 0;
    virtual int pageCount() = 0;
    // Counts within one page, so a walk over all groups needs the page titles too.
    virtual int groupCount(const QString& pageTitle) = 0;
    virtual bool setOptionFlag(bool flag) = 0;
    virtual bool optionFlag() = 0;
    // The state is a plain integer, so the compiler does not check its range.
    virtual void setGroupReduceState(const QString& pageName, const QString& groupName, int state) = 0;
};

Q_DECLARE_INTERFACE(IVNLToolBarBuilder, "IVNLToolBarBuilder")
