#pragma once

#include "KVXCommonExport.h"
#include "KVXFRXMLTypes.h"

#include <QList>

// Lays the text lines of chosen blocks of a page out as table rows, in reading order, each line in a
// cell of its own. The rows live in a working block of the manager; the source blocks stay untouched.
class KVXCOMMON_EXPORT KVXFRXMLRowMgr
{
public:
    explicit KVXFRXMLRowMgr(KVXFRXMLPage* page);
    ~KVXFRXMLRowMgr();
    KVXFRXMLRowMgr(const KVXFRXMLRowMgr&) = delete;
    KVXFRXMLRowMgr& operator=(const KVXFRXMLRowMgr&) = delete;

    KVXFRXMLBlock* block() const { return m_block; }
    // Discards the rows built before and builds them anew from the text and table blocks listed.
    void mergerRowByLine(QList<KVXFRXMLBlock*>& blocks);

    // The lines in reading order: top to bottom, lines side by side at one height left to right. The order
    // is strict (ties go by top, left, then list position) and the sort stays in bounds even where the
    // geometric order is not transitive; the same input always gives the same order.
    static void sortLines(QList<KVXFRXMLLine*>& lines);

private:
    QList<KVXFRXMLLine*> getLineList(KVXFRXMLBlock* block);
    QList<KVXFRXMLLine*> getLineListForText(KVXFRXMLBlock* block);
    QList<KVXFRXMLLine*> getLineListForTable(KVXFRXMLBlock* block);
    QList<KVXFRXMLLine*> getLineList(KVXFRXMLRow* row);
    QList<KVXFRXMLLine*> getLineList(KVXFRXMLCell* cell);
    void mergerRow(QList<KVXFRXMLLine*>& lines);
    void addLine(KVXFRXMLLine* line);
    void addLine(KVXFRXMLRow* row, KVXFRXMLLine* line);
    KVXFRXMLRow* newRow(KVXFRXMLLine* line);
    void clear();

    KVXFRXMLBlock* m_block;
};
