#pragma once

#include "VNLGroupItem.h"

#include <QIcon>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

class IVNLAction;
class IVNLDropDownMenu;
class QMenu;
class QToolButton;
class QWidget;
class VNLComboButton;
class VNLComboButton2Builder;
class VNLGroupReduceMgr;
class VNLPage;
class VNLPopupGroup;
namespace HarloRibbon {
class RibbonGroup;
class RibbonMainWindow;
class RibbonPage;
} // namespace HarloRibbon

// The record of one ribbon group: it puts actions, separators, widgets and drop-down menus into the kit
// group (or into a sub-menu named by a "|"-separated path, a combo-button container, or the group's popup
// part) and remembers each, in order, so that exactly those can be taken away again.
class VNLGroup
{
public:
    VNLGroup(bool created, HarloRibbon::RibbonGroup* group, VNLPage* page);
    ~VNLGroup();
    VNLGroup(const VNLGroup&) = delete;
    VNLGroup& operator=(const VNLGroup&) = delete;

    QString title() const;
    void setTitle(const QString& title);
    bool isVisible() const;
    void setIcon(const QIcon& icon);
    bool isReduced() const;
    HarloRibbon::RibbonGroup* ribbonGroup() const;
    bool isRibbonGroup(HarloRibbon::RibbonGroup* group) const;
    int count() const;
    bool isCreated() const { return m_created; }
    VNLPage* page() const { return m_page; }
    VNLGroup* popupGroup() const;
    VNLGroupReduceMgr* reduceManager() const { return m_reduceMgr; }
    const QList<VNLGroupItem*>& items() const { return m_items; }
    bool addSeparatorSetting() const { return m_addSeparator; }
    // For the popup group, which gets its kit group after construction.
    void setRibbonGroup(HarloRibbon::RibbonGroup* group);

    // Hiding also hides the popup groups down the chain.
    void setVisible(bool visible);
    void setControlsGrouping(bool grouping);
    void setControlsCentering(bool centering);
    void setReduceState(bool pinned);

    // popupMode: a QToolButton::ToolButtonPopupMode; for a "_Container" path its low 24 bits are the mode
    // (1000 and above may create the container) and its top 8 bits the combo button's change flags.
    bool addAction(QAction* action, const QString& path, int style, int popupMode,
                   const QString& positionName, bool popup);
    QAction* addSeparator(const QString& path, bool suppress, bool popup);
    QAction* addWidget(QWidget* widget);
    IVNLDropDownMenu* addDropDownMenu(const QString& name, int style, int popupMode, bool option,
                                      const QString& positionName, int index, bool popup);
    bool appendDropDownMenu(const QString& name, int style, int popupMode, bool option);
    IVNLDropDownMenu* getActionMenu(const QString& name);
    bool addMenuAction(const QString& name, IVNLAction* action, int index);
    IVNLAction* insertMenuSeparator(const QString& name, int index);
    bool removeMenuAction(const QString& name, IVNLAction* action);
    bool removeActionMenu(const QString& name);
    bool insertAction(IVNLAction* action, const QString& path, void* flag);
    QAction* addMenuSeparator(const QString& path);
    bool removeAction(QAction* action, const QString& path);
    QWidget* getActionWidget(QAction* action) const;

    VNLGroupItem* findItem(QObject* object) const;
    VNLGroupItem* findItemByName(const QString& name) const;
    bool containsAction(QObject* object) const;
    VNLGroupItem* findWidgetItem(const QString& objectName, QWidget*& widget) const;
    void clearItems();

    static QMenu* findMenuByPath(const QString& path, QWidget* widget, bool create);
    static VNLComboButton* findComboButton(const QString& path, QWidget* widget);
    static VNLComboButton2Builder* findComboButton2Builder(const QString& path, QWidget* widget);
    static void recreateMenuWindows(QWidget* widget);
    static bool findGroupByTitle(HarloRibbon::RibbonPage* page, const QString& title,
                                 HarloRibbon::RibbonGroup*& group, int& index);
    static QToolButton* findOptionButton(HarloRibbon::RibbonGroup* group);
    static QToolButton* findReducedGroupButton(HarloRibbon::RibbonGroup* group);
    static HarloRibbon::RibbonMainWindow* findMainWindow(QWidget* widget);

private:
    VNLGroup* ensurePopupGroup();
    void deletePopupGroup();
    void followWithPopupSeparator(VNLGroup* popup);
    bool addContainerAction(QAction* action, const QString& path, int style, int popupMode);
    bool addMenuPathAction(QAction* action, const QString& path, const QString& positionName);
    bool removeContainerAction(QAction* action, const QString& path);
    void setLastButtonPopupMode(int mode);
    VNLGroupItem* findPositionItem(const QString& positionName) const;
    VNLDropDownMenu* dropDownOf(const QString& name, bool& matched) const;
    void deleteItemAt(int index);

    QPointer<HarloRibbon::RibbonGroup> m_group;
    VNLPage* m_page = nullptr;
    bool m_created = false;
    VNLPopupGroup* m_popupGroup = nullptr;
    int m_count = 0;
    QList<VNLGroupItem*> m_items;
    VNLGroupReduceMgr* m_reduceMgr = nullptr;
    bool m_addSeparator = true;
    QMetaObject::Connection m_contextMenuForward;
};
