#pragma once

#include "HarlLibExport.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class GDifferItemTree;
class ICadEdo;
class ICadModel;
class IDifferItems;
class QCheckBox;
class QTreeWidgetItem;

// The "Difference List" panel of the compare workspaces: the differences of a comparison as groups of
// entities, one row per group with its entities beneath. The user checks groups or entities off, writes
// remarks and double-clicks a row to highlight its entities and zoom the views to them. Check state,
// check date and remark go into the entities; checkedChanged names the entities changed so that the
// workspace can store them.
//
// Rows point at entities that the drawings' models own: whoever frees a model empties the panel first
// (clear, or a new build).
class HARLLIB_EXPORT GDiffItemForm : public QWidget
{
    Q_OBJECT

public:
    enum Column
    {
        GroupColumn = 0,
        IdColumn = 1,
        ColorColumn = 2,
        CheckedColumn = 3,
        CheckUserColumn = 4,
        CheckDateColumn = 5,
        RemarkColumn = 6,
        ColumnCount = 7
    };
    // Touching boxes (within this distance) of changed entities make one group.
    static constexpr double GroupTolerance = 1.0;
    // A list of more rows shows its groups closed: the tree lays every open row out at once, in the
    // window's time (about a second for a million rows); a closed group opens at a click.
    static constexpr int ExpandedRowLimit = 100000;
    // A clear of a list of more groups puts an empty tree in its place at once (tree() changes), and takes
    // the rows out of the old one in slices of the window's time: one removal of them all would hold the
    // window for a while (about a third of a second for 450,000 groups).
    static constexpr int TakenAtOnceLimit = 20000;

    explicit GDiffItemForm(QWidget* parent = nullptr);
    ~GDiffItemForm() override;

    // Every entity of each model (either may be null).
    void build(ICadModel* model1, ICadModel* model2);
    // Groups of the changed entities of each list.
    void build(const QList<ICadEdo*>& list1, const QList<ICadEdo*>& list2);
    // One group per difference item with its entities.
    void build(IDifferItems* items);

    // Per depth (group rows, entity rows), the row with the longest text in the first column: the column is
    // as wide as these need.
    struct Widest
    {
        QTreeWidgetItem* row[2] = {nullptr, nullptr};
        int length[2] = {-1, -1};
        void consider(QTreeWidgetItem* row, int depth);
        void considerGroup(QTreeWidgetItem* group);
    };

    // The rows of a result, made away from the window (they are not yet in any tree); freed with it when
    // never shown.
    struct PreparedRows
    {
        PreparedRows() = default;
        PreparedRows(const PreparedRows&) = delete;
        PreparedRows& operator=(const PreparedRows&) = delete;
        ~PreparedRows();
        QList<QTreeWidgetItem*> groups;
        Qt::CheckState checkAll = Qt::Unchecked;
        int rowCount = 0;
        Widest widest;
    };
    // One group per difference item, as build makes them, on any thread; goOn(done, total) is asked after
    // every few items and stops the work (null result) when it answers false. Writes the current user
    // into entities without a check user, as build does.
    static std::unique_ptr<PreparedRows> prepareRows(IDifferItems* items,
                                                     const std::function<bool(int, int)>& goOn = nullptr);
    // Shows prepared rows in slices of the window's time, between which the window goes on answering:
    // fillProgress reports the rows shown, filled follows the last slice. build and clear stop a fill.
    void fill(std::unique_ptr<PreparedRows> rows);
    bool isFilling() const { return m_fill != nullptr; }
    // No rows, nothing highlighted, at once. A build or fill of a comparison's items that gives no rows says
    // "No differences" in the list instead.
    void clear();
    // What the list says when a comparison finds nothing; empty: "No differences".
    void setNoDifferencesText(const QString& text) { m_noDifferencesText = text; }

    bool getHighlighted() const;
    GDifferItemTree* tree() const { return m_tree; }
    QCheckBox* checkAllBox() const { return m_checkAll; }
    QCheckBox* highlightBox() const { return m_highlight; }
    const QList<ICadEdo*>& highlightedEdos() const { return m_highlighted; }
    // The entity a row shows (null for none).
    static ICadEdo* getItemEdoData(const QTreeWidgetItem* item);
    // The changed entities (state 4) grouped by touching boxes, in the order their first entity is met.
    static QList<QList<ICadEdo*>> buildGroup(const QList<ICadEdo*>& edos);
    static QList<QList<ICadEdo*>> buildGroup(ICadModel* model);
    // The text written as an entity's check date.
    static QString checkDateText(const QDateTime& at);
    static int stateColor(int state);

protected:
    void changeEvent(QEvent* event) override;

signals:
    void zoomToEdoBox(ICadEdo* edo, QRectF& box);
    void colorChanged();
    void focusChanged();
    void checkedChanged(QList<ICadEdo*> edos);
    void highlightChanged(bool highLight);
    void fillProgress(int rowsShown, int rowCount);
    void filled();

public slots:
    void onItemDoubleClicked(QTreeWidgetItem* item, int column);
    void onItemChanged(QTreeWidgetItem* item, int column);
    void onHighlightChanged(int state);
    void onCheckAllChanged(int state);

private:
    // user: written into an entity that has no check user yet.
    static QTreeWidgetItem* createItem(ICadEdo* edo, const QString& user);
    static QTreeWidgetItem* makeGroupRows(const QList<ICadEdo*>& group, int groupNumber, const QString& user);
    QTreeWidgetItem* addGroupRows(const QList<ICadEdo*>& group, int& groupNumber);
    void fillSlice();
    void showIfNoDifferences();
    void stopFilling();
    QList<ICadEdo*> setItemChanged(QTreeWidgetItem* item, int column, Qt::CheckState checkState);
    GDifferItemTree* makeTree();
    void replaceTree();
    void emptyOldTreesSlice();
    void adjustColumnWidth(GDifferItemTree* tree, int column);
    void beginUpdate() { ++m_updateDepth; }
    void endUpdate() { --m_updateDepth; }
    bool isUpdating() const { return m_updateDepth > 0; }
    void beginBuild();
    // A build of the tree's rows at once: expands every group and measures the widest rows.
    void endBuild(Qt::CheckState checkAll);
    // A fill's end: its rows were expanded as they came in, and its widest rows are known.
    void endBuild(Qt::CheckState checkAll, const Widest& widest);
    void expandGroups(int first, int end);
    void insertPendingRows();
    int widestGroupColumnHint(const Widest& widest) const;
    void retireRows(const QList<QTreeWidgetItem*>& rows);
    void deleteRetiredRowsAside();
    void setCheckAllState(Qt::CheckState state);
    Qt::CheckState groupsState() const;
    static QList<QTreeWidgetItem*> entityRows(QTreeWidgetItem* item);
    static Qt::CheckState aggregate(const QList<QTreeWidgetItem*>& rows);

    QCheckBox* m_highlight;
    QCheckBox* m_checkAll;
    GDifferItemTree* m_tree;
    QList<ICadEdo*> m_highlighted;
    QList<QTreeWidgetItem*> m_pendingRows; // group rows of a build not yet in the tree
    QList<QTreeWidgetItem*> m_retiredRows; // group rows taken out of the tree, freed once the window is idle
    QTimer m_retire;
    // A fill under way: its rows, how many are in the tree, and the timer that runs its next slice.
    std::unique_ptr<PreparedRows> m_fill;
    int m_filledGroups = 0;
    int m_filledRows = 0;
    QTimer m_fillTimer;
    QString m_noDifferencesText;
    // Trees a clear took out of sight with their rows, emptied in slices by the timer, then freed.
    QList<GDifferItemTree*> m_oldTrees;
    QTimer m_emptyTimer;
    // Width of the first column's cell by row depth and number of digits, measured once per font and style.
    mutable QHash<quint32, int> m_numberWidths;
    int m_updateDepth = 0;
    QString m_user; // the current user's name, read once per build
};
