/*
 * Checks how KVXCompareItemWrap lines up two lists of rows and which rows and columns it marks as
 * changed. KeyComparer supplies the rules for what matches, Rows makes and owns the items, and
 * aligned() turns the two result lists into strings such as "a|a" or "-|x", where "-" is a
 * placeholder. The order of the pairs is checked against a table of hand-written cases and, for
 * random lists, against ReferenceChain, a slow second calculation of the same chain. Further tests
 * cover marks, copies of a comparer and a large input.
 */
#include "KVXCompareItemWrap.h"
#include "KVXCompareItemReadWrite.h"
#include "KVXDictCustomItem.h"

#include <gtest/gtest.h>

#include <QSet>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

// Rows are the same row when their "Key" values are equal. A row whose key is listed in negative gets a match
// range with a negative first index; fuzzyMatch pairs rows whose non-empty "Tag" values are equal.
class KeyComparer : public KVXCompareItemWrap
{
public:
    // Keys of source rows that must stay without a match even if the destination holds the same
    // key.
    QSet<QString> negative;
    // Counts the work done. The test with 5000 rows keeps it below 150000, or 30 calls per source
    // row, where comparing all pairs would take 25 million.
    int matchCalls = 0;

    bool isMatch(KVXCustomItem* srcItem, int, KVXCustomItem* dstItem, int, bool&) override
    {
        ++matchCalls;
        return srcItem->asString("Key") == dstItem->asString("Key");
    }

protected:
    KVXMatchRange getMatchRange(KVXCustomItem* srcItem) override
    {
        // Starts from the inherited range and changes only its first index, so all other keys are
        // matched as usual.
        KVXMatchRange range = KVXCompareItemWrap::getMatchRange(srcItem);
        if (negative.contains(srcItem->asString("Key")))
            range.first = -1;
        return range;
    }
    bool fuzzyMatch(KVXCustomItem* src, KVXCustomItem* dst) override
    {
        // Without the test for an empty tag, any two untagged rows would pair.
        return !src->asString("Tag").isEmpty() && src->asString("Tag") == dst->asString("Tag");
    }
};

// Items made from "key" or "key~tag"; the fixture owns them.
class Rows
{
public:
    // "a~t" gives Key and Description "a" and Tag "t"; without "~" no Tag is set. The returned
    // pointers are valid as long as this object lives, also across later calls, since the vector
    // moves the owning pointers and not the items.
    QList<KVXCustomItem*> make(const QStringList& specs)
    {
        QList<KVXCustomItem*> list;
        for (const QString& spec : specs) {
            auto item = std::make_unique<KVXDictCustomItem>();
            const QStringList parts = spec.split('~');
            item->setAsString("Key", parts.at(0));
            item->setAsString("Description", parts.at(0));
            if (parts.size() > 1)
                item->setAsString("Tag", parts.at(1));
            list.append(item.get());
            m_items.push_back(std::move(item));
        }
        return list;
    }

private:
    std::vector<std::unique_ptr<KVXDictCustomItem>> m_items;
};

QString keyOf(KVXCustomItem* item)
{
    // Placeholders are shown as "-", so no test row may use that as its key.
    return KVXCompareItemReadWrite::isEmptyItem(item) ? QString("-") : item->asString("Key");
}

QStringList aligned(const KVXCompareItemWrap& c)
{
    QStringList pairs;
    // The result lists must be equally long. If they are not, this reports it and the loop stops
    // at the shorter one instead of reading past its end.
    EXPECT_EQ(c.getSrcCmpList().size(), c.getDstCmpList().size());
    for (int i = 0; i < qMin(c.getSrcCmpList().size(), c.getDstCmpList().size()); ++i)
        pairs << keyOf(c.getSrcCmpList().at(i)) + "|" + keyOf(c.getDstCmpList().at(i));
    return pairs;
}

// The match-point graph as first described: one recursion level per point, a copy of the relation per
// level; only fit for a handful of rows. Gives the chosen pairs.
class ReferenceChain
{
public:
    std::vector<std::pair<int, int>> chain(const std::map<int, int>& relation)
    {
        // The root is no real pair: its -1 lies below all indexes, so any pair may follow it, and
        // s == -1 keeps it out of the resulting chain.
        Point root(-1, -1, nullptr);
        build(&root, relation);
        best(&root);
        std::vector<std::pair<int, int>> pairs;
        for (Point* p : root.bestChain)
            pairs.emplace_back(p->s, p->d);
        return pairs;
    }

private:
    struct Point
    {
        // parent is the point from which this one was first reached; further links appear only in
        // the children of other points.
        Point(int src, int dst, Point* up) : s(src), d(dst), parent(up) {}
        int s, d;
        Point* parent;
        std::vector<Point*> children;
        bool done = false;
        std::vector<Point*> bestChain;
    };

    void build(Point* p, std::map<int, int> relation)
    {
        // The map runs by ascending source index and rest loses each pair as it is visited, so a
        // child sees only pairs with a larger source index. With the test on d both indexes rise
        // along a chain. For {0:2, 1:0, 2:1} the point (0,2) gets no child, while (1,0) gets (2,1)
        // and so yields the longest chain.
        std::map<int, int> rest = relation;
        for (const auto& [s, d] : relation) {
            rest.erase(s);
            if (d <= p->d)
                continue;
            // There is one point per pair, shared by all chains that run through it, so its
            // subtree is built only once.
            auto& slot = m_points[{s, d}];
            if (!slot) {
                slot = std::make_unique<Point>(s, d, p);
                p->children.push_back(slot.get());
                build(slot.get(), rest);
            } else if (p->s != -1) {
                // The point exists already. Walking up its first parents shows whether it lies
                // below p, in which case p reaches it without another link. Only otherwise does it
                // become a further child of p. The root is left out, since all points hang below
                // it anyway.
                Point* q = slot->parent;
                bool below = false;
                for (Point* up = q; up && !below; up = up->parent)
                    below = up == p;
                if (!q || (q != p && !below))
                    p->children.push_back(slot.get());
            }
        }
    }
    void best(Point* p)
    {
        // Points are shared, so each one's best chain is worked out once and then reused.
        if (p->done)
            return;
        p->done = true;
        std::vector<Point*> longest;
        for (Point* c : p->children) {
            best(c);
            // Strictly longer, so the earlier child wins a tie. For {0:1, 1:0} both chains have
            // length 1, and (0,1) is chosen.
            if (c->bestChain.size() > longest.size())
                longest = c->bestChain;
        }
        if (p->s != -1)
            longest.insert(longest.begin(), p);
        p->bestChain = longest;
    }

    std::map<std::pair<int, int>, std::unique_ptr<Point>> m_points;
};

// One row of the table: the two key lists, the expected pairs as aligned() writes them, and the
// keys barred from matching.
struct AlignCase
{
    const char* name;
    QStringList src;
    QStringList dst;
    QStringList pairs;
    QSet<QString> negative;
};

} // namespace

TEST(KVXCompareItemWrapTest, AlignsTableOfLists)
{
    // In the case where fuzzyMatch stops at the next chain point, b pairs with b at destination 0.
    // The row z~t comes after it, so a~t, which stands before b in the source, may not reach for
    // it although the tags agree. In the case of two sources and one destination both rows a match
    // the same row, and the first one gets it.
    const std::vector<AlignCase> cases = {
        {"empty/empty", {}, {}, {}, {}},
        {"empty/3", {}, {"a", "b", "c"}, {"-|a", "-|b", "-|c"}, {}},
        {"3/empty", {"a", "b", "c"}, {}, {"a|-", "b|-", "c|-"}, {}},
        {"inserted mid-list", {"a", "b", "c"}, {"a", "x", "b", "c"}, {"a|a", "-|x", "b|b", "c|c"}, {}},
        {"removed mid-list", {"a", "x", "b"}, {"a", "b"}, {"a|a", "x|-", "b|b"}, {}},
        {"two sources, one destination", {"a", "a", "b"}, {"a", "b"}, {"a|a", "a|-", "b|b"}, {}},
        {"second source paired by fuzzyMatch",
         {"a", "a~t", "b"},
         {"a", "z~t", "b"},
         {"a|a", "a|z", "b|b"},
         {}},
        {"fuzzyMatch stops at the next chain point", {"a~t", "b"}, {"b", "z~t"}, {"a|-", "b|b", "-|z"}, {}},
        {"tied chains: the earlier child", {"a", "b"}, {"b", "a"}, {"-|b", "a|a", "b|-"}, {}},
        {"longest chain wins over the first pair",
         {"c", "a", "b"},
         {"a", "b", "c"},
         {"c|-", "a|a", "b|b", "-|c"},
         {}},
        {"negative range: no pair", {"a", "b"}, {"a", "b"}, {"a|a", "b|-", "-|b"}, {"b"}},
        {"replaced rows", {"a", "b", "c"}, {"a", "x", "c"}, {"a|a", "b|-", "-|x", "c|c"}, {}},
    };
    for (const AlignCase& k : cases) {
        SCOPED_TRACE(k.name);
        Rows rows;
        QList<KVXCustomItem*> src = rows.make(k.src);
        QList<KVXCustomItem*> dst = rows.make(k.dst);
        // A copy of the pointers, to show that compare neither reorders the source list nor puts
        // placeholders into it.
        const QList<KVXCustomItem*> srcBefore = src;
        KeyComparer c;
        c.negative = k.negative;
        c.compare(src, dst);
        EXPECT_EQ(aligned(c), k.pairs);
        EXPECT_EQ(src, srcBefore); // the caller's list is left alone
    }
}

TEST(KVXCompareItemWrapTest, ChainAgreesWithTheRecursiveGraph)
{
    // A fixed seed, so that a failing round can be repeated.
    std::mt19937 random(54);
    const QStringList letters = QString("abcdefghij").split("", Qt::SkipEmptyParts);
    for (int round = 0; round < 400; ++round) {
        QStringList src = letters, dst = letters;
        std::shuffle(src.begin(), src.end(), random);
        std::shuffle(dst.begin(), dst.end(), random);
        // Keeps 3 to 10 of the ten shuffled letters, so some keys are missing on either side. A
        // letter occurs at most once per list, which makes the relation below one to one.
        src = src.mid(0, 3 + random() % 8);
        dst = dst.mid(0, 3 + random() % 8);
        std::map<int, int> relation;
        for (int s = 0; s < src.size(); ++s) {
            if (dst.contains(src[s]))
                relation[s] = dst.indexOf(src[s]);
        }
        Rows rows;
        QList<KVXCustomItem*> srcItems = rows.make(src);
        QList<KVXCustomItem*> dstItems = rows.make(dst);
        KeyComparer c;
        c.compare(srcItems, dstItems);
        std::vector<std::pair<int, int>> paired;
        for (int i = 0; i < c.getSrcCmpList().size(); ++i) {
            // A placeholder is in neither input list, so indexOf gives -1 and the half-empty pair
            // is skipped. The rows carry no tags, so fuzzyMatch adds no pairs of its own.
            const int s = srcItems.indexOf(c.getSrcCmpList().at(i));
            const int d = dstItems.indexOf(c.getDstCmpList().at(i));
            if (s >= 0 && d >= 0)
                paired.emplace_back(s, d);
        }
        ASSERT_EQ(paired, ReferenceChain().chain(relation))
            << src.join("").toStdString() << " / " << dst.join("").toStdString();
    }
}

TEST(KVXCompareItemWrapTest, MarksChangedRowsAndColumns)
{
    Rows rows;
    QList<KVXCustomItem*> src = rows.make({"a", "b", "c"});
    QList<KVXCustomItem*> dst = rows.make({"a", "x", "b", "c"});
    // Equal once whitespace is dropped and case ignored: both become "steelbeam1". The next pair
    // still differs after that, "column" against "column2".
    src[1]->setAsString("Name", "Steel  Beam\t1");
    dst[2]->setAsString("Name", "steelbeam1");
    src[2]->setAsString("Name", "Column");
    dst[3]->setAsString("Name", "Column 2");
    KeyComparer c;
    QList<QString> columns{"Name"};
    c.appendCompareColNames(columns);
    c.compare(src, dst);
    EXPECT_TRUE(KVXCompareItemReadWrite::isChanged(dst[1])); // only in the destination
    EXPECT_FALSE(KVXCompareItemReadWrite::isChanged(src[1]));
    EXPECT_FALSE(KVXCompareItemReadWrite::isChanged(src[1], "Name")); // whitespace and case only
    EXPECT_FALSE(KVXCompareItemReadWrite::isChanged(dst[2], "Name"));
    // c is paired, so the row as a whole is unmarked and only its column Name is; a mark on the
    // row means it has no partner.
    EXPECT_FALSE(KVXCompareItemReadWrite::isChanged(src[2]));
    EXPECT_TRUE(KVXCompareItemReadWrite::isChanged(src[2], "Name"));
    EXPECT_TRUE(KVXCompareItemReadWrite::isChanged(dst[3], "Name"));
    EXPECT_TRUE(src[2]->contains("Name{Changed}"));
    // Placeholders stay empty.
    EXPECT_TRUE(KVXCompareItemReadWrite::isEmptyItem(c.getSrcCmpList().at(1)));
    // Columns survive clear.
    c.clear();
    EXPECT_TRUE(c.getSrcCmpList().isEmpty());
    Rows more;
    QList<KVXCustomItem*> s2 = more.make({"a"});
    QList<KVXCustomItem*> d2 = more.make({"a"});
    s2[0]->setAsString("Name", "p");
    d2[0]->setAsString("Name", "q");
    c.compare(s2, d2);
    EXPECT_TRUE(KVXCompareItemReadWrite::isChanged(s2[0], "Name"));
}

TEST(KVXCompareItemWrapTest, EmptyListsWriteNoMarks)
{
    Rows rows;
    QList<KVXCustomItem*> src, dst;
    KeyComparer c;
    c.compare(src, dst);
    EXPECT_TRUE(c.getSrcCmpList().isEmpty());
    QList<KVXCustomItem*> one = rows.make({"a"});
    c.compare(one, dst);
    // With nothing on the other side the row has no partner and is marked; the count of three
    // below shows that exactly one entry was added to it.
    EXPECT_TRUE(KVXCompareItemReadWrite::isChanged(one[0]));
    EXPECT_EQ(one[0]->toList().size(), 3); // Key, Description and the mark
}

TEST(KVXCompareItemWrapTest, CopiesSharePlaceholders)
{
    Rows rows;
    QList<KVXCustomItem*> src = rows.make({"a"});
    QList<KVXCustomItem*> dst = rows.make({"x", "a", "y"});
    auto original = std::make_unique<KeyComparer>();
    original->compare(src, dst);
    // The copy is read only after the original has been cleared and destroyed, so the placeholders
    // must belong to both and not to the original alone.
    KeyComparer copy(*original);
    original->clear();
    original.reset();
    // The copy's placeholders are still alive (ASan reports a use after free otherwise).
    EXPECT_EQ(aligned(copy), QStringList({"-|x", "a|a", "-|y"}));
    KeyComparer assigned;
    assigned = copy;
    // A new compare replaces the lists of copy while assigned still holds the former placeholders,
    // which must therefore stay alive.
    copy.compare(src, dst); // frees nothing the assigned comparer still holds
    EXPECT_EQ(aligned(assigned), QStringList({"-|x", "a|a", "-|y"}));
}

// How long it takes is bench_textdb's figure (against a plain LCS of the keys): a time bound here would
// measure the machine's load.
TEST(KVXCompareItemWrapTest, FiveThousandRowsAlign)
{
    QStringList srcKeys, dstKeys;
    for (int i = 0; i < 5000; ++i)
        srcKeys << QString("row%1").arg(i);
    dstKeys = srcKeys;
    // Works from the back to the front, so earlier changes do not shift the places still to come.
    // It takes out row4300, row3850 and so on down to row250 and never removes a new row. Ten rows
    // go and ten come, which leaves 4990 shared rows, and with ten unpaired on each side the
    // alignment has 5010 places.
    for (int k = 9; k >= 0; --k) {
        dstKeys.removeAt(250 + k * 450);
        dstKeys.insert(100 + k * 480, QString("new%1").arg(k));
    }
    Rows rows;
    QList<KVXCustomItem*> src = rows.make(srcKeys);
    QList<KVXCustomItem*> dst = rows.make(dstKeys);
    KeyComparer c;
    c.compare(src, dst);
    const QStringList pairs = aligned(c);
    ASSERT_EQ(pairs.size(), 5010);
    int same = 0, onlySrc = 0, onlyDst = 0;
    for (const QString& p : pairs) {
        const QStringList two = p.split('|');
        if (two[0] == two[1])
            ++same;
        else if (two[1] == "-")
            ++onlySrc;
        else if (two[0] == "-")
            ++onlyDst;
    }
    EXPECT_EQ(same, 4990);
    EXPECT_EQ(onlySrc, 10);
    EXPECT_EQ(onlyDst, 10);
    // Paired destination rows are never offered to isMatch again.
    EXPECT_LT(c.matchCalls, 5000 * 30);
}
