#pragma once

#include "HarlLibExport.h"
#include "workspaces/shared/VNLAbstractNavigator.h"

#include <QHash>
#include <QPoint>

class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class VNLActionContainer;
class VNLMenuBar;
class VNLToolBar;

// A navigator that shows its items as a tree, optionally with a tool bar above it and a context menu.
// Subclasses fill the tree (initTreeWidget) and say which item a tree node stands for (getTreeNodeInfo).
class HARLLIB_EXPORT VNLTreeNavigator : public VNLAbstractNavigator
{
    Q_OBJECT

public:
    static constexpr int DefaultWidth = 200;

    VNLTreeNavigator(const QList<VNLFrameInfo>& items, IVNLNavigatorChangePlugin* plugin,
                     NaviPosition position);
    ~VNLTreeNavigator() override;

    QSize sizeHint() const override;
    void setCurrentIndex(int index) override;
    // Refills the tree through initTreeWidget without reporting the changes it makes.
    void rebuild() override;
    virtual void initTreeWidget(QTreeWidget* tree);
    virtual void getTreeNodeInfo(QTreeWidgetItem* item, QTreeWidgetItem* previous, QString& name,
                                 QString& params);

    void loadState() override;
    void saveState() override;

    // For a host that wants them: fill the tree and follow its current item.
    void connectTree();
    // A context menu over the container's actions, opened on the tree; kept and owned by the navigator.
    VNLMenuBar* createPopupMenu(VNLActionContainer* container);
    // A tool bar over the container's actions above the tree; kept and owned by the navigator.
    VNLToolBar* createToolBar(VNLActionContainer* container);
    VNLToolBar* toolBar() const { return m_toolBar; }
    VNLMenuBar* popupMenu() const { return m_popupMenu; }
    QTreeWidget* tree() const { return m_tree; }
    QVBoxLayout* navigatorLayout() const { return m_layout; }
    int treeWidth() const { return m_width; }
    void setItemMap(const QHash<QString, QTreeWidgetItem*>& map) { m_itemMap = map; }
    void setKeyText(const QString& text) { m_keyText = text; }

signals:
    void currentChanged(GString curFrameName, GString params);

public slots:
    void doItemChanged(QTreeWidgetItem* item, QTreeWidgetItem* previousItem);
    void doCustomContextMenuRequested(QPoint pos);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void selectItemOf(int index);

    QTreeWidget* m_tree;
    VNLToolBar* m_toolBar = nullptr;
    VNLMenuBar* m_popupMenu = nullptr;
    QVBoxLayout* m_layout;
    int m_width = DefaultWidth;
    QHash<QString, QTreeWidgetItem*> m_itemMap;
    QString m_keyText;
};
