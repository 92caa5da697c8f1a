/*
 * Aligns two item lists and marks their differences. compare copies both lists, then doCompare
 * pairs rows through isMatch, links the pairs into a graph, takes its longest chain ascending in
 * both lists, pads the lists along it and compares them position by position. The pair maps, the
 * free-index set and the match points use positions in the unpadded lists, so the chain must be
 * complete before repairData inserts anything. The compared items stay the caller's; only
 * placeholders are created here.
 */
#include "KVXCompareItemWrap.h"

#include "KVXCompareItemReadWrite.h"
#include "KVXDictCustomItem.h"
#include "KVXMatchPoint.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <climits>

namespace {

Q_LOGGING_CATEGORY(lcListCompare, "contrava.listcompare", QtInfoMsg)

// Deletes a run's match points however the run ends.
struct RegistryGuard
{
    KVXMatchPointRegistry& registry;
    ~RegistryGuard() { qDeleteAll(registry); }
};

QString withoutWhitespace(const QString& text)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s"));
    QString bare(text);
    return bare.remove(whitespace);
}

} // namespace

KVXCompareItemWrap::KVXCompareItemWrap()
    : m_placeholders(std::make_shared<std::vector<std::unique_ptr<KVXCustomItem>>>())
{
}

KVXCompareItemWrap::KVXCompareItemWrap(const KVXCompareItemWrap& other) = default;
KVXCompareItemWrap& KVXCompareItemWrap::operator=(const KVXCompareItemWrap& other) = default;
KVXCompareItemWrap::~KVXCompareItemWrap() = default;

void KVXCompareItemWrap::compare(QList<KVXCustomItem*>& src, QList<KVXCustomItem*>& dst)
{
    // Taken before clear runs. The lists must not hold placeholders of an earlier run, because
    // clear gives up this comparer's hold on those.
    const QList<KVXCustomItem*> srcCopy = src;
    const QList<KVXCustomItem*> dstCopy = dst;
    clear();
    m_srcList = srcCopy;
    m_dstList = dstCopy;
    beforeCompareEvent();
    doCompare();
    afterCompareEvent();
}

void KVXCompareItemWrap::clear()
{
    m_srcList.clear();
    m_dstList.clear();
    m_srcToDst.clear();
    m_dstToSrc.clear();
    // Copies that still share the placeholders keep them alive.
    m_placeholders = std::make_shared<std::vector<std::unique_ptr<KVXCustomItem>>>();
    m_freeDst.reset(0);
}

void KVXCompareItemWrap::appendCompareColNames(QList<QString>& names)
{
    m_colNames.append(names);
}

void KVXCompareItemWrap::beforeCompareEvent() {}

void KVXCompareItemWrap::afterCompareEvent() {}

bool KVXCompareItemWrap::canCompare(KVXCustomItem*, KVXCustomItem*)
{
    return true;
}

KVXCompareItemWrap::KVXMatchRange KVXCompareItemWrap::getMatchRange(KVXCustomItem*)
{
    // last is inclusive, so this names one index past the end; the scans also test against the
    // list size, so that index is not read.
    return KVXMatchRange{0, static_cast<int>(m_dstList.size())};
}

bool KVXCompareItemWrap::fuzzyMatch(KVXCustomItem*, KVXCustomItem*)
{
    return false;
}

int KVXCompareItemWrap::fuzzyMatch(KVXCustomItem* src, QList<KVXCustomItem*>& list, KVXMatchRange& range)
{
    for (int j = range.first; j >= 0 && j <= range.last && j < list.size(); ++j) {
        if (fuzzyMatch(src, list.at(j)))
            return j;
    }
    return -1;
}

void KVXCompareItemWrap::doCompare()
{
    createMatchRelation();
    KVXMatchPointRegistry registry;
    // Declared after registry, so it is destroyed first, while the map still holds the points to
    // delete. The chain below points into them and must not outlive this call.
    RegistryGuard guard{registry};
    KVXMatchPoint* root = new KVXMatchPoint(-1, -1, &registry);
    registry.insert(qMakePair(-1, -1), root);
    createMatchPoint(root, m_srcToDst);
    QList<KVXMatchPoint*> chain = root->bestChain();
    repairData(chain);
    compareItems();
}

QList<int> KVXCompareItemWrap::match(KVXCustomItem* srcItem, int srcIndex, QList<KVXCustomItem*>& list,
                                     KVXMatchRange& range, KVXMatchResultType resultType)
{
    QList<int> found;
    // A negative first lets getMatchRange exclude a source item from pairing.
    if (range.first < 0)
        return found;
    // A size mismatch means the set does not describe this list yet; after the refill,
    // destinations already paired are taken out again.
    if (m_freeDst.size() != list.size()) {
        m_freeDst.reset(list.size());
        for (auto it = m_dstToSrc.cbegin(); it != m_dstToSrc.cend(); ++it)
            m_freeDst.take(it.key());
    }
    // Paired destination indexes are skipped without a look.
    for (int j = m_freeDst.firstFree(range.first); j <= range.last && j < list.size();
         j = m_freeDst.firstFree(j + 1)) {
        bool stop = false;
        if (isMatch(srcItem, srcIndex, list.at(j), j, stop)) {
            found.append(j);
            if (resultType == mrtFirst)
                break;
        }
        if (stop)
            break;
    }
    return found;
}

void KVXCompareItemWrap::createMatchRelation()
{
    m_freeDst.reset(-1); // rebuilt for the destination list on the first scan
    for (int s = 0; s < m_srcList.size(); ++s) {
        KVXMatchRange range = getMatchRange(m_srcList.at(s));
        // Each pair is registered before the next source row is searched, so an earlier row gets
        // the first free match: sources A, A against destinations A, A pair as 0-0 and 1-1.
        addMatchRelation(s, match(m_srcList.at(s), s, m_dstList, range, mrtFirst));
    }
}

void KVXCompareItemWrap::addMatchRelation(int srcIndex, QList<int> dstIndexes)
{
    for (int d : dstIndexes) {
        m_srcToDst.insert(srcIndex, d);
        m_dstToSrc.insert(d, srcIndex);
        m_freeDst.take(d);
    }
}

void KVXCompareItemWrap::createMatchPoint(KVXMatchPoint* point, const QMap<int, int>& relation)
{
    // One point per pair, in ascending source order.
    std::vector<KVXMatchPoint*> points;
    points.reserve(relation.size());
    for (auto it = relation.cbegin(); it != relation.cend(); ++it) {
        auto* p = new KVXMatchPoint(it.key(), it.value(), point->registry);
        point->registry->insert(qMakePair(it.key(), it.value()), p);
        points.push_back(p);
    }
    // The children of a point are the later pairs with a larger destination index that no other such pair
    // stands between: scanning in source order, a pair qualifies when its destination index is below every
    // one accepted so far. Any chain through a skipped pair is shorter than one through the pair between.
    auto link = [&](KVXMatchPoint* p, size_t from) {
        int lowest = INT_MAX;
        // Once lowest is p's destination index plus one, no later pair can fit in between, so the
        // scan ends early.
        for (size_t j = from; j < points.size() && lowest > p->dstIndex + 1; ++j) {
            KVXMatchPoint* x = points[j];
            if (x->dstIndex <= p->dstIndex || x->dstIndex >= lowest)
                continue;
            p->children.append(x);
            if (!x->parent)
                x->parent = p;
            lowest = x->dstIndex;
        }
    };
    link(point, 0);
    for (size_t i = 0; i < points.size(); ++i)
        link(points[i], i + 1);
    // The root goes in front so that the backward pass reaches it last. For pairs (0,2), (1,0),
    // (2,1) its children are (0,2) and (1,0) with lengths 1 and 2, so its next is (1,0), followed
    // by (2,1).
    points.insert(points.begin(), point);
    computeBestChain(points);
}

void KVXCompareItemWrap::computeBestChain(const std::vector<KVXMatchPoint*>& points)
{
    // Children stand later in source order, so a backward pass sees every child's chain before its parents.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        KVXMatchPoint* p = *it;
        p->next = nullptr;
        int best = 0;
        for (KVXMatchPoint* child : qAsConst(p->children)) {
            if (child->chainLength > best) { // ties go to the earlier child
                best = child->chainLength;
                p->next = child;
            }
        }
        // The root stands for no row pair and is not counted.
        p->chainLength = p->isRoot() ? best : best + 1;
    }
}

// Chain indexes refer to the unpadded lists; srcShift and dstShift count the placeholders inserted
// so far and translate them. At the top of each step nextDst equals i, as everything before is
// aligned. Source A, B and destination X, A, B give the chain (0,1), (1,2): at i = 0, d is 1, so
// one placeholder goes before A, and B is then met at 1 + 1 = 2.
void KVXCompareItemWrap::repairData(QList<KVXMatchPoint*>& chain)
{
    int srcShift = 0;
    int dstShift = 0;
    int nextDst = 0;
    for (int i = 0; i < m_srcList.size(); ++i) {
        qCDebug(lcListCompare) << "row" << i << m_srcList.at(i)->asString(QStringLiteral("Description"));
        int d = -1;
        if (!chain.isEmpty() && i == chain.first()->srcIndex + srcShift) {
            d = chain.takeFirst()->dstIndex + dstShift;
        } else {
            // The search ends before the next chain pair's destination, so a fuzzy pair cannot
            // cross the chain. An override must return -1 or an index in this range, since n is
            // derived from it.
            const int last = chain.isEmpty() ? m_dstList.size() - 1 : chain.first()->dstIndex + dstShift - 1;
            KVXMatchRange range{nextDst, last};
            d = fuzzyMatch(m_srcList.at(i), m_dstList, range);
            if (d == -1) {
                m_dstList.insert(i, newPlaceholder());
                ++dstShift;
                nextDst = i + 1;
                continue;
            }
        }
        const int n = d - nextDst;
        insertEmptyItem(m_srcList, i, n);
        if (n > 0) {
            srcShift += n;
            i += n;
        }
        nextDst = d + 1;
    }
    insertEmptyItem(m_srcList, m_srcList.size(), m_dstList.size() - m_srcList.size());
}

void KVXCompareItemWrap::insertEmptyItem(QList<KVXCustomItem*>& list, int position, int count)
{
    for (int k = 0; k < count; ++k)
        list.insert(position, newPlaceholder());
}

KVXCustomItem* KVXCompareItemWrap::newPlaceholder()
{
    // The vector may reallocate, but each item is its own heap object, so pointers already in the
    // lists stay valid.
    m_placeholders->push_back(std::make_unique<KVXDictCustomItem>());
    return m_placeholders->back().get();
}

void KVXCompareItemWrap::compareItems()
{
    const int count = qMin(m_srcList.size(), m_dstList.size());
    for (int i = 0; i < count; ++i)
        compareItem(m_srcList.at(i), m_dstList.at(i));
}

void KVXCompareItemWrap::compareItem(KVXCustomItem* src, KVXCustomItem* dst)
{
    if (!src || !dst || !canCompare(src, dst))
        return;
    const bool srcEmpty = src->isEmpty();
    const bool dstEmpty = dst->isEmpty();
    // A row facing a placeholder is marked as a whole. The placeholder gets no mark, because
    // storing one would make it non-empty.
    if (srcEmpty || dstEmpty) {
        if (!srcEmpty)
            KVXCompareItemReadWrite::setChangeState(src, true);
        if (!dstEmpty)
            KVXCompareItemReadWrite::setChangeState(dst, true);
        return;
    }
    // Resets a whole-item mark from an earlier run, which would otherwise make each column read as
    // changed. Differences found below are set on the columns only.
    KVXCompareItemReadWrite::setChangeState(src, false);
    KVXCompareItemReadWrite::setChangeState(dst, false);
    for (const QString& column : qAsConst(m_colNames)) {
        // "Main Bus" and "mainbus" count as equal, so spacing and case alone leave a column
        // unmarked.
        const bool changed = withoutWhitespace(src->asString(column))
                                 .compare(withoutWhitespace(dst->asString(column)), Qt::CaseInsensitive) != 0;
        KVXCompareItemReadWrite::setChangeState(src, column, changed);
        KVXCompareItemReadWrite::setChangeState(dst, column, changed);
    }
}

void KVXCompareItemWrap::printInfo(KVXMatchPoint* point)
{
    if (!point)
        return;
    auto describe = [](const QList<KVXCustomItem*>& list, int index) {
        return index >= 0 && index < list.size() ? list.at(index)->asString(QStringLiteral("Description"))
                                                 : QString();
    };
    if (point->isRoot()) {
        qCDebug(lcListCompare) << "root";
    } else {
        qCDebug(lcListCompare) << describe(m_srcList, point->srcIndex) << describe(m_dstList, point->dstIndex)
                               << QStringLiteral("Parent->%1;%2")
                                      .arg(point->parent ? point->parent->srcIndex : -1)
                                      .arg(point->parent ? point->parent->dstIndex : -1);
    }
    for (KVXMatchPoint* child : qAsConst(point->children))
        printInfo(child);
}
