#pragma once

#include "KVXCommonExport.h"
#include "KVXCustomItem.h"
#include "KVXFreeIndexSet.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <vector>

struct KVXMatchPoint;

// Compares a source and a destination list of named-value items row against row. A subclass says which rows
// are the same row (isMatch); the comparer keeps the longest chain of pairs in the order of both lists, pads
// both lists with empty placeholder items so that paired rows stand at the same position, and marks every
// changed row and column in the items ("{Changed}", "<column>{Changed}"). The placeholders belong to the
// comparer (and its copies) and live until the next compare or clear.
class KVXCOMMON_EXPORT KVXCompareItemWrap
{
public:
    struct KVXMatchRange
    {
        int first; // the first and the last destination index to search, both inclusive
        int last;
    };
    enum KVXMatchResultType
    {
        mrtFirst = 0, // the first match only
        mrtAll = 1    // every match
    };

    KVXCompareItemWrap();
    KVXCompareItemWrap(const KVXCompareItemWrap& other);
    KVXCompareItemWrap& operator=(const KVXCompareItemWrap& other);
    virtual ~KVXCompareItemWrap();

    // Aligns and marks the two lists; the caller's lists stay as they are (see getSrcCmpList/getDstCmpList).
    void compare(QList<KVXCustomItem*>& src, QList<KVXCustomItem*>& dst);
    void compareItem(KVXCustomItem* src, KVXCustomItem* dst);
    // The columns compared by compareItem; they survive clear and compare.
    void appendCompareColNames(QList<QString>& names);
    void clear();
    const QList<KVXCustomItem*>& getSrcCmpList() const { return m_srcList; }
    const QList<KVXCustomItem*>& getDstCmpList() const { return m_dstList; }

    // Whether the two items are the same row; setting stop ends the search for this source item.
    virtual bool isMatch(KVXCustomItem* srcItem, int srcIndex, KVXCustomItem* dstItem, int dstIndex,
                         bool& stop) = 0;

protected:
    virtual void beforeCompareEvent();
    virtual void afterCompareEvent();
    virtual bool canCompare(KVXCustomItem* src, KVXCustomItem* dst);
    // Base: every destination index.
    virtual KVXMatchRange getMatchRange(KVXCustomItem* srcItem);
    virtual bool fuzzyMatch(KVXCustomItem* src, KVXCustomItem* dst);
    // The first index in the range whose item fuzzyMatch accepts; -1 when none.
    virtual int fuzzyMatch(KVXCustomItem* src, QList<KVXCustomItem*>& list, KVXMatchRange& range);

    void doCompare();
    // Unpaired indexes in the range that isMatch accepts, in order (only the first for mrtFirst).
    QList<int> match(KVXCustomItem* srcItem, int srcIndex, QList<KVXCustomItem*>& list, KVXMatchRange& range,
                     KVXMatchResultType resultType);
    void repairData(QList<KVXMatchPoint*>& chain);
    void insertEmptyItem(QList<KVXCustomItem*>& list, int position, int count);
    void compareItems();
    void createMatchRelation();

private:
    void addMatchRelation(int srcIndex, QList<int> dstIndexes);
    // Builds the match points of every pair of the relation below point (the root) and their best chains.
    void createMatchPoint(KVXMatchPoint* point, const QMap<int, int>& relation);
    void computeBestChain(const std::vector<KVXMatchPoint*>& points);
    void printInfo(KVXMatchPoint* point);
    KVXCustomItem* newPlaceholder();

    QList<KVXCustomItem*> m_srcList;
    QList<KVXCustomItem*> m_dstList;
    QMap<int, int> m_srcToDst;
    QMap<int, int> m_dstToSrc;
    QList<QString> m_colNames;
    // The placeholders this comparer made, shared with its copies.
    std::shared_ptr<std::vector<std::unique_ptr<KVXCustomItem>>> m_placeholders;
    // The destination indexes not yet paired, for fast scans.
    KVXFreeIndexSet m_freeDst;
};
