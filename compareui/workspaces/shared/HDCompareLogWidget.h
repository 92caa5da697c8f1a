#pragma once

#include "HarlLibExport.h"
#include "compare/GDWGCompareOptions.h"
#include "results/HDCompareInfo.h"
#include "results/HDCompareRecord.h"
#include "workspaces/shared/VNLTreeNavigator.h"

#include <QHash>

class HDCompareLog;
class QMenu;

// The "Compare List" panel: the compare log's records, each with its compare runs beneath it. Choosing
// an entry tells the compare workspace what to show (recordChanged); the workspace adds each finished
// comparison (add). Runs can be renamed, runs and records deleted; every change is saved at once.
class HARLLIB_EXPORT HDCompareLogWidget : public VNLTreeNavigator
{
    Q_OBJECT

public:
    // Runs whose selection rectangles differ by no more than this in every coordinate are one run.
    static constexpr double SameAreaTolerance = 2.0;

    HDCompareLogWidget(const QList<VNLFrameInfo>& items, IVNLNavigatorChangePlugin* plugin,
                       VNLAbstractNavigator::NaviPosition position);
    ~HDCompareLogWidget() override;

    void initTreeWidget(QTreeWidget* tree) override;
    // The kind of the item's record ("dwg", "img"); "dwg" when it has none.
    void getTreeNodeInfo(QTreeWidgetItem* item, QTreeWidgetItem* previous, QString& name,
                         QString& params) override;

    // Records a finished comparison under the record called name: the run of the same area is reused,
    // otherwise a run is added; the run's entry becomes current (and is activated when asked). The
    // record's stored paths are replaced only by paths of other files.
    void add(const QString& name, const QString& file1, const QString& file2, GDWGCompareOptions& options,
             bool activate);
    // Lists a record that is already in the log, under a name not yet used, and activates it.
    void add(HDCompareRecord& record);
    // name, or name-1, name-2, ... : the first that no record has.
    QString getNewName(const QString& name);
    void cancelSelect();
    // The window on screen shows file1 and file2 (either empty when a view shows no file) and this entry of
    // the list: a run, else a record (both null for none). The entry becomes the current one and its row the
    // selected one when it is still listed and is of that pair; otherwise nothing is, as the list selects
    // only what the window shows. Nobody is told: the window shows it already.
    void showEntryOfPair(const HDCompareRecord& record, const HDCompareInfo& run, const QString& file1,
                         const QString& file2);
    // The same with the current entry: it stays only when it is of the pair shown.
    void keepOnlyEntryOfPair(const QString& file1, const QString& file2);
    HDCompareRecord selectedRecord();
    HDCompareInfo getCurrent() const { return m_currentInfo; }
    // The record a new run of file1 and file2 goes under: the current run's record when it is the record
    // of these two files, else the first logged record of this kind of these two files, else "[kind]" +
    // both file names ("[img]a.png<->b.png"), followed by "-1", "-2", ... when a record of other files
    // has that name. Files are the same however their paths are spelt (HDCompareLog::sameFile). A run of
    // another pair never lands in another pair's record, which would take that pair's files and replace
    // its run, and whose check marks would show on this pair.
    QString runRecordName(const QString& kind, const QString& file1, const QString& file2) const;
    // The record runRecordName names when it is logged already: the current run's or the first logged one of
    // this kind of these two files; null when the pair was never compared.
    HDCompareRecord loggedRecord(const QString& kind, const QString& file1, const QString& file2) const;
    HDCompareRecord getCurrentRecord() const { return m_currentRecord; }
    QTreeWidget* treeWidget() const { return tree(); }
    HDCompareLog* log() const { return m_log; }
    void save();

    // "Custom Area <id>" for a run without a name (or with a blank one).
    static QString displayText(const HDCompareInfo& info);
    // The entries of the context menu for the current item (none without one).
    void fillContextMenu(QMenu* menu);
    // The run or the record an item shows (empty for other items).
    HDCompareInfo infoOfItem(QTreeWidgetItem* item) const { return m_infoItems.value(item); }
    HDCompareRecord recordOfItem(QTreeWidgetItem* item) const { return m_recordItems.value(item); }
    QTreeWidgetItem* currentItem() const { return m_currentItem; }

signals:
    void recordChanged(HDCompareRecord& record, HDCompareInfo& info);

private slots:
    void onItemDoubleClicked(QTreeWidgetItem* item, int column);
    void onItemActivated(QTreeWidgetItem* item, int column);
    void onItemChanged(QTreeWidgetItem* item, int column);
    void popMenu(QPoint pt);
    void deleteItem();
    void renameItem();

private:
    QTreeWidgetItem* createRecordItem(HDCompareRecord& record);
    QTreeWidgetItem* createInfoItem(QTreeWidgetItem* recordItem, const HDCompareRecord& record,
                                    const HDCompareInfo& info);
    void emitCleared();
    // The tree selects the current entry's row, or none. The tree's current row stays: moving it would close
    // an editor open on it.
    void selectCurrentRow();
    QTreeWidgetItem* itemOfRun(const HDCompareInfo& run) const;
    QTreeWidgetItem* itemOfRecord(const HDCompareRecord& record) const;
    void deleteInfoItem(QTreeWidgetItem* item);
    void deleteRecordItem(QTreeWidgetItem* item);
    static QString kindOf(const QString& recordName);

    QTreeWidget* m_tree = nullptr;
    HDCompareLog* m_log = nullptr;
    HDCompareInfo m_currentInfo;
    HDCompareRecord m_currentRecord;
    QHash<QTreeWidgetItem*, HDCompareInfo> m_infoItems;
    QHash<QTreeWidgetItem*, HDCompareRecord> m_recordItems;
    QTreeWidgetItem* m_currentItem = nullptr;
    // Set while onItemChanged changes the item itself: those changes come back through the tree's signal.
    bool m_changingItem = false;
};
