#pragma once

#include "IVNLToolBarBuilder.h"

#include <QPointer>

class VNLPage;
class VNLGroup;
class VNLPageManager;
class VNLQuickAccessOptionBar;
class VNLSystemButtonOptionBar;
class VNLSystemOptionBar;
namespace HarloRibbon {
class RibbonBar;
class RibbonGroup;
class RibbonPage;
} // namespace HarloRibbon

// Puts the frames' pages, groups, actions, widgets, separators and drop-down menus on the main window's
// ribbon. The page names "MenuFile", "QuickAccessBar" and "Options" (any letter case) go to the system
// button's menu, the quick access bar and the end of the tab row; every other name is a page title, kept
// in page and group records so that refresh can take exactly the builder's work away again. A second
// family of operations works on the kit's pages and groups directly, by title.
class VNLRibbonBarBuilder : public IVNLToolBarBuilder
{
public:
    explicit VNLRibbonBarBuilder(HarloRibbon::RibbonBar* ribbonBar);
    ~VNLRibbonBarBuilder() override;
    VNLRibbonBarBuilder(const VNLRibbonBarBuilder&) = delete;
    VNLRibbonBarBuilder& operator=(const VNLRibbonBarBuilder&) = delete;

    bool spare1(void* arg1, void* arg2) override;
    bool addPage(const QString& pageName, const QString& afterPageName) override;
    void addGroup(const QString& pageName, const QString& groupName, const QString& afterGroupName,
                  const QIcon& icon, bool centering, bool grouping) override;
    void addGroup(const QString& pageName, const QString& groupName, const QString& afterGroupName,
                  bool centering, bool grouping) override;
    bool insertPage(const QString& pageName, int index) override;
    void insertGroup(const QString& pageName, const QString& groupName, const QString& beforeGroupName,
                     const QIcon& icon, int index, bool centering, bool grouping) override;
    void insertGroup(const QString& pageName, const QString& groupName, const QString& beforeGroupName,
                     int index, bool centering, bool grouping) override;
    bool removePage(const QString& pageName) override;
    bool removeGroup(const QString& pageName, const QString& groupName) override;
    void addAction(const QString& pageName, const QString& groupName, QAction* action,
                   const QString& menuPath, int style, int popupMode, const QString& beforeName,
                   bool inPopup) override;
    bool addAction2Widget(const QString& pageName, const QString& groupName, const QString& actionName,
                          const QString& userDataCode, IVNLAction* action, void* data, int number) override;
    QAction* addWidget(const QString& pageName, const QString& groupName, QWidget* widget) override;
    QAction* addSeparator(const QString& pageName, const QString& groupName, const QString& menuPath,
                          bool separatorFlag, bool inPopup) override;
    QAction* addMenuSeparator(const QString& pageName, const QString& groupName,
                              const QString& menuPath) override;
    void setPageVisible(const QString& pageName, bool visible) override;
    bool setGroupVisible(const QString& pageName, const QString& groupName, bool visible) override;
    bool hasPage(const QString& pageName) override;
    bool hasGroup(const QString& pageName, const QString& groupName) override;
    void refresh() override;
    void setAutoRefresh(bool autoRefresh) override;
    bool isAutoRefresh() override;
    void removeAction(const QString& pageName, const QString& groupName, QAction* action,
                      const QString& menuPath) override;
    bool removeWidgetAction(const QString& pageName, const QString& groupName, QAction* action,
                            const QString& menuPath, int unused) override;
    bool removeWidgetAction(const QString& pageName, const QString& groupName, QAction* action,
                            const QString& menuPath) override;
    QWidget* getActionWidget(const QString& pageName, const QString& groupName, QAction* action) override;
    void setGroupControlsGrouping(const QString& pageName, const QString& groupName, bool grouping) override;
    void setGroupControlsCentering(const QString& pageName, const QString& groupName,
                                   bool centering) override;
    void setCurrentPage(int index) override;
    int pageIndex(const QString& pageName) override;
    IVNLDropDownMenu* addDropDownMenu(const QString& pageName, const QString& groupName, const QString& name,
                                      int style, int popupMode, const QString& text, int number,
                                      QAction* action, bool option) override;
    IVNLDropDownMenu* getActionMenu(const QString& pageName, const QString& groupName,
                                    const QString& name) override;
    bool removeActionMenu(const QString& pageName, const QString& groupName, const QString& name) override;
    bool addMenuAction(const QString& pageName, const QString& groupName, const QString& menuName,
                       IVNLAction* action, int number) override;
    bool insertMenuAction(const QString& pageName, const QString& groupName, const QString& menuName,
                          int number) override;
    bool removeMenuAction(const QString& pageName, const QString& groupName, const QString& menuName,
                          IVNLAction* action) override;
    QWidget* addPageAfter(const QString& title, const QString& afterTitle) override;
    void addGroupAfter(const QString& pageTitle, const QString& groupTitle, const QString& afterGroupTitle,
                       bool centering, bool grouping) override;
    void deletePage(const QString& title) override;
    void deleteGroup(const QString& pageTitle, const QString& groupTitle) override;
    void insertAction(const QString& pageName, const QString& groupName, QAction* action, int style,
                      int popupMode, const QString& beforeText) override;
    void movePage(const QString& title, const QString& toTitle) override;
    void moveGroup(const QString& pageTitle, const QString& groupTitle, const QString& toGroupTitle) override;
    bool hasRibbonPage(const QString& title) override;
    bool hasRibbonGroup(const QString& title) override;
    int pageCount() override;
    int groupCount(const QString& pageTitle) override;
    bool setOptionFlag(bool flag) override;
    bool optionFlag() override;
    void setGroupReduceState(const QString& pageName, const QString& groupName, int state) override;

    HarloRibbon::RibbonPage* getRibbonPage(const QString& pageName);
    // The ribbon the builder works on; null once it is gone.
    HarloRibbon::RibbonBar* ribbonBar() const;
    VNLPageManager* pageManager() const { return m_pageManager; }

private:
    enum class Place
    {
        Page,
        MenuFile,
        QuickAccessBar,
        Options,
    };
    static Place placeOf(const QString& pageName);
    // Records that exist; both null when either is missing.
    VNLGroup* findGroupRecord(const QString& pageName, const QString& groupName) const;
    // Finds or creates the page (appended) and the group (appended).
    VNLGroup* groupRecordFor(const QString& pageName, const QString& groupName);
    void applyGroupSettings(bool made, VNLGroup* group, bool centering, bool grouping);
    HarloRibbon::RibbonPage* kitPage(const QString& title) const;
    HarloRibbon::RibbonGroup* kitGroup(HarloRibbon::RibbonPage* page, const QString& title) const;

    QPointer<HarloRibbon::RibbonBar> m_ribbonBar;
    VNLPageManager* m_pageManager = nullptr;
    VNLSystemOptionBar* m_optionBar = nullptr;
    VNLSystemButtonOptionBar* m_systemMenuBar = nullptr;
    VNLQuickAccessOptionBar* m_quickAccessBar = nullptr;
    bool m_autoRefresh = true;
    bool m_optionFlag = false;
};

// The first kit page whose title equals title regardless of case, with its index (index may be null);
// false with a null page and index -1 when there is none.
bool findRibbonPage(HarloRibbon::RibbonBar* ribbonBar, const QString& title, HarloRibbon::RibbonPage*& page,
                    int* index);
