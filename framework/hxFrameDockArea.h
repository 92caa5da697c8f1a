/*
 * Offers a title-based interface over the docking engine, so callers need not hold panel pointers.
 * The expected order is to construct the area, register the initial panels, call applyDockLayout()
 * once and append or place further panels after that. The containers at the end refer to the same
 * panels from different angles, so code that adds or removes a panel has to keep them in step.
 */
#pragma once

#include "KVXFrameworkExport.h"
#include "VNLDockArea.h"
#include "hxFrameDock.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class GDockFrame;
class GHSplitLayout;
class GSplitLayout;
class GTabLayout;
class GVSplitLayout;
class KVXDockableWidget;
class QTabWidget;
class hxDockWidget;

// The panel host of a workspace frame: places named panels into seven regions (left, left tabs, central
// top, central bottom, right, bottom, whole right), shows, hides and retitles them by the title they were
// registered under, and inserts further panels into the live layout.
class KVXFRAMEWORK_EXPORT hxFrameDockArea : public VNLDockArea
{
    Q_OBJECT
public:
    explicit hxFrameDockArea(QWidget* parent = nullptr);
    ~hxFrameDockArea() override;

    // The last argument selects the phase: false for the initial tree, true for the live layout.
    void registerDockWidget(const QString& title, QWidget* widget, hxFrameDock::dockType type, bool append);
    // Here the last argument is the initial visibility, not append. The title is taken from the
    // widget, and a null widget is ignored.
    void registerDockWidget(QWidget* widget, hxFrameDock::dockType type, bool visible);
    void appendDockWidget(QWidget* widget, hxFrameDock::dockType type, bool visible);
    // The target must already be registered; otherwise an error is logged and nothing is placed.
    void registerCustomDockWidget(QWidget* widget, QWidget* target, hxFrameDock::dockType type);
    void applyDockLayout();
    KVXDockableWidget* createDockableWidget(QWidget* content, QWidget* parent);

    // An isCustomWidget of true leaves the bar item around a hidden panel as it is.
    void setDockWidgetVisible(const QString& title, bool visible, bool isCustomWidget);
    // Reports the visibility last set through setDockWidgetVisible(), not whether the panel is on
    // screen.
    bool isDockWidgetVisible(const QString& title) const;
    void setDockWidgetTitle(const QString& title, const QString& text);
    void setDockWidgetTitleVisible(const QString& title, bool visible);
    void setDockWidgetTitleButtons(const QString& title, int mask);
    void setDockWidgetTitleBarDragable(const QString& title, bool dragable);
    void setTitleHeight(const QString& title, int height);
    void setTitleTextVisible(const QString& title, bool visible);
    void setDragEnable(const QString& title, bool enable);
    void setPinEnable(const QString& title, bool enable);
    void setHandlClose(const QString& title, bool handle);
    bool isHandleClose(const QString& title) const;
    QTabWidget* getContainerParentTabWidget(const QString& title) const;
    void setDockTabCurrentTitle(const QString& title);
    QString getDockTabCurrentTitle() const;
    void displayNavWidget(const QString& name);
    void setTabFrameVisible(bool visible, bool force);
    void setFloatFrameVisible(bool visible);
    // Pairs with restoreUI(), which uses up the saved states.
    void backupUI();
    void restoreUI();
    void removeDockWidget(const QString& title);
    bool serialize(hxFrameDock::serializeType type);
    // False if nothing was saved under this type or the restore failed.
    bool deserialize(hxFrameDock::serializeType type);
    // Returns a copy of the map, but the panels in it still belong to the area.
    QMap<QString, hxDockWidget*> naviContainer() const { return m_naviContainer; }

    // For checks: the registered titles and the tab regions' panels in registration order.
    QStringList registeredTitles() const { return m_titleMap.keys(); }
    QList<hxDockWidget*> tabList() const { return m_tabList; }
    hxDockWidget* dockWidget(const QString& title) const;

Q_SIGNALS:
    // Sent after the panel was hidden through its close button, with its registered title; hiding
    // it from code does not send it.
    void dockWidgetClosed(const QString& title, bool isCustomWidget);

private Q_SLOTS:
    void onWidgetCloseButtonClicked(const QString& strTitle, bool isCustomWidget);

private:
    void initLayout();
    void initRoot();
    void loadStyleSheet();
    hxDockWidget* createDockWidget(const QString& title, QWidget* widget, hxFrameDock::dockType type);
    void addWidgetLayout(GSplitLayout* layout, const QString& key);
    void registerLeftWidget(const QString& title, QWidget* widget, bool append);
    void registerLeftTabWidget(const QString& title, QWidget* widget, bool append);
    void registerCentralTopWidget(const QString& title, QWidget* widget, bool append);
    void registerCentralBottomWidget(const QString& title, QWidget* widget, bool append);
    void registerTabDockWidget(const QString& title, QWidget* widget, hxFrameDock::dockType type,
                               bool append);
    void registerRightWidget(const QString& title, QWidget* widget, bool append);
    void registerBottomWidget(const QString& title, QWidget* widget, bool append);
    void registerWholeRightWidget(const QString& title, QWidget* widget, bool append);
    void insertNextTo(hxDockWidget* widget, const QString& rootTitle, int placement);
    void insertTabAt(hxDockWidget* widget, const QString& rootTitle, int index);
    // Looks a title up in the navigation container first, then in the title map.
    hxDockWidget* findAnywhere(const QString& title) const;
    // Window title, or the class name if that is empty.
    static QString titleOf(QWidget* widget);

    // The region layouts are owned by the area until applyDockLayout() passes them to the engine,
    // and must not be deleted here afterwards.
    GHSplitLayout* m_leftLayout = nullptr;
    GTabLayout* m_leftTabLayout = nullptr;
    GVSplitLayout* m_centralTopLayout = nullptr;
    GTabLayout* m_centralBottomLayout = nullptr;
    GVSplitLayout* m_rightLayout = nullptr;
    GVSplitLayout* m_wholeRightLayout = nullptr;
    GTabLayout* m_bottomLayout = nullptr;
    bool m_layoutApplied = false;
    // Registered title to the panel and the visibility asked for; the main record of all panels.
    QMap<QString, QPair<hxDockWidget*, bool>> m_titleMap;
    // The panels of the left and left tab regions, their roots included, keyed by registered
    // title.
    QMap<QString, hxDockWidget*> m_naviContainer;
    // Panels of the three tab regions in one list; its length also supplies the insert index for
    // appended tabs.
    QList<hxDockWidget*> m_tabList;
    QMap<hxFrameDock::serializeType, QByteArray> m_savedStates;
    // Floating frames seen by backupUI() and whether each was visible. The frames are not owned,
    // and the pointers serve only as keys.
    QMap<GDockFrame*, bool> m_floatBackup;
};
