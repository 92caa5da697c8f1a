#pragma once

#include "hxDockPanelExport.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>

class GAreaLayout;
class GDockBarItem;
class GDockFrame;
class GDockLayout;
class GDockManager;
class GInsertItem;
class GInsertTab;
class GLayoutNode;
class GLayoutOperation;
class QSplitter;
class QTabWidget;
class QVBoxLayout;
class VNLDockItem;

// Our dock engine's area: lays dock items out in nested splits and tab groups, takes later insertions and
// removals into the live layout, floats items into frames, pins them to a side bar and saves and restores
// the whole arrangement. It owns the layout trees and operations handed to it.
class HXDOCKPANEL_EXPORT VNLDockArea : public QWidget
{
    Q_OBJECT
public:
    explicit VNLDockArea(QWidget* parent = nullptr);
    ~VNLDockArea() override;

    // The inner widget that holds the layout (the one styled by a dock style sheet).
    QWidget* dockArea() const { return m_inner; }
    // The engine draws no docking compass; the flag is kept for callers that ask.
    void setCompassVisible(bool visible) { m_compassVisible = visible; }
    bool isCompassVisible() const { return m_compassVisible; }
    GDockManager* dockManager() const { return m_manager; }

    void addDockItem(VNLDockItem* item);
    void removeDockItem(VNLDockItem* item);
    VNLDockItem* item(const QString& key) const { return m_items.value(key); }

    // Replaces the layout by the tree (taking ownership; the tree lives until the next one is applied).
    void applyLayout(GDockLayout* root);
    // Applies the operations in order (taking ownership); false when one of them could not be applied.
    bool updateLayout(const QList<GLayoutOperation*>& operations);

    QByteArray saveState() const;
    // False, with the layout untouched, for bytes that are damaged, foreign or name unknown items.
    bool restoreState(const QByteArray& state);

    bool isPlaced(const VNLDockItem* item) const;
    bool isFloating(const VNLDockItem* item) const;
    bool isPinned(const VNLDockItem* item) const;
    GDockBarItem* barItem(const VNLDockItem* item) const;
    GDockFrame* floatItem(VNLDockItem* item, const QRect& geometry);
    void dockBack(VNLDockItem* item);
    void setItemPinned(VNLDockItem* item, bool pinned);
    QWidget* sideBar() const { return m_sideBar; }
    QWidget* rootWidget() const { return m_root; }

    // True while the area moves items between groups.
    bool isRearranging() const { return m_rearranging > 0; }
    // Hides split and tab groups without a visible item, shows the others.
    void refreshContainers();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Origin
    {
        QPointer<QWidget> container;
        int index = -1;
    };
    struct StateNode;
    struct Rearranging
    {
        explicit Rearranging(VNLDockArea* area) : m_area(area) { ++m_area->m_rearranging; }
        ~Rearranging() { --m_area->m_rearranging; }
        VNLDockArea* m_area;
    };

    QWidget* buildNode(GLayoutNode* node);
    QWidget* buildSplit(class GSplitLayout* split);
    QWidget* buildTabs(class GTabLayout* tabs);
    void setRoot(QWidget* root);
    void addTab(QTabWidget* tabs, VNLDockItem* item, int index);
    bool applyOperation(GLayoutOperation* operation);
    bool takeOutForInsert(VNLDockItem* item, VNLDockItem* target);
    bool insertItem(const GInsertItem& op);
    bool insertTab(const GInsertTab& op);
    QWidget* placeOf(VNLDockItem* item) const;
    void takeOut(VNLDockItem* item, Origin* origin);
    void collapse(QWidget* container);
    void replaceInParent(QWidget* old, QWidget* replacement);
    void putBack(VNLDockItem* item, const Origin& origin);
    void park(VNLDockItem* item);
    void unfloat(VNLDockItem* item);
    void unpin(VNLDockItem* item);
    bool refreshNode(QWidget* node);
    void writeNode(QDataStream& out, QWidget* node) const;
    bool readNode(QDataStream& in, StateNode& node, int depth, QSet<QString>& seen) const;
    QWidget* buildState(const StateNode& node);

    QWidget* m_inner;
    QVBoxLayout* m_innerLayout;
    QWidget* m_sideBar;
    QWidget* m_root = nullptr;
    // The applied tree stays alive: callers may keep pointers to its nodes.
    std::unique_ptr<GDockLayout> m_tree;
    GDockManager* m_manager;
    QHash<QString, VNLDockItem*> m_items;
    QHash<VNLDockItem*, GDockFrame*> m_floating;
    QHash<VNLDockItem*, GDockBarItem*> m_pinned;
    QHash<VNLDockItem*, Origin> m_origins;
    bool m_compassVisible = false;
    bool m_refreshing = false;
    int m_rearranging = 0;
};
