// Named-value items: the same table of cases runs against the dictionary and the list variant.
#include "KVXDictCustomItem.h"
#include "KVXListCustomItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

enum class Variant
{
    Dict,
    List
};

// Returns the base class pointer, so the cases can use only the interface that both variants
// share.
std::unique_ptr<KVXCustomItem> makeItem(Variant variant)
{
    if (variant == Variant::Dict)
        return std::make_unique<KVXDictCustomItem>();
    return std::make_unique<KVXListCustomItem>();
}

// Flattens the item into "name=value;" in its own order, so one text states the whole outcome.
QString dump(KVXCustomItem& item)
{
    // An empty item gives an empty text, and a name held twice shows up twice, which a lookup by
    // name could not reveal.
    QString text;
    for (const auto& pair : item.toList())
        text += pair.first + '=' + pair.second + ';';
    return text;
}

// The two expected texts stand side by side, so a difference between the variants is visible in
// the table itself.
struct ItemCase
{
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::function<QString(KVXCustomItem&)> run;
    QString dict;
    QString list;
};

const ItemCase kCases[] = {
    {"SameNameTwiceFirstWinsThenSecondAfterRemove",
     [](KVXCustomItem& item) {
         // In the dictionary the second append replaces "1", so the read gives "2" and after the
         // remove nothing is left. The list reads the first pair, "1", and remove takes out that
         // pair alone, so "2" comes forward; setAsString then overwrites it instead of adding a
         // pair, which leaves a=3 in both.
         item.append("a", "1");
         item.append("a", "2");
         QString seen = item.asString("a");
         item.remove("a");
         seen += '|' + item.asString("a");
         item.setAsString("a", "3");
         return seen + '|' + dump(item);
     },
     "2||a=3;", "1|2|a=3;"},
    {"AppendTwiceKeepsOneOrTwo",
     [](KVXCustomItem& item) {
         item.append("x", "1");
         item.append("x", "2");
         return dump(item);
     },
     "x=2;", "x=1;x=2;"},
    {"NullForAbsentAndForEmptyValue",
     [](KVXCustomItem& item) {
         // A name that is present with an empty value counts as null, just like an absent one. The
         // contains call runs last, so its 0 also shows that asking isNull about a name does not
         // add it.
         item.setAsString("empty", "");
         return QString("%1%2%3")
             .arg(item.isNull("absent"))
             .arg(item.isNull("empty"))
             .arg(item.contains("absent"));
     },
     "110", "110"},
    {"SetAsNullOfAbsentNameAddsEmptyPair",
     [](KVXCustomItem& item) {
         item.setAsNull("n");
         return dump(item) + QString::number(item.contains("n"));
     },
     "n=;1", "n=;1"},
    {"ToListOrder",
     [](KVXCustomItem& item) {
         // The dictionary orders by character code, where capitals come before small letters,
         // while the list keeps the order of the appends. The names differ only in case and still
         // stay separate in both.
         item.append("b", "1");
         item.append("B", "2");
         item.append("a", "3");
         item.append("A", "4");
         return dump(item);
     },
     "A=4;B=2;a=3;b=1;", "b=1;B=2;a=3;A=4;"},
    {"TypedRoundTrips",
     [](KVXCustomItem& item) {
         item.setAsInteger("i", -42);
         item.setAsFloat("f", 2.5);
         item.setAsBool("t", true);
         item.setAsBool("n", false);
         return QString("%1 %2 %3 %4")
             .arg(item.asInterger("i"))
             .arg(item.asFloat("f"))
             .arg(item.asBool("t"))
             .arg(item.asBool("n"));
     },
     "-42 2.5 1 0", "-42 2.5 1 0"},
    {"TypedDefaultsForAbsentAndBadText",
     [](KVXCustomItem& item) {
         // Text that is no number reads as zero, the same as an absent name. The last value tells
         // a null string from one that is merely empty.
         item.setAsString("bad", "abc");
         return QString("%1 %2 %3 %4 %5")
             .arg(item.asInterger("bad"))
             .arg(item.asFloat("bad"))
             .arg(item.asBool("bad"))
             .arg(item.asInterger("none"))
             .arg(item.asString("none").isNull());
     },
     "0 0 0 0 1", "0 0 0 0 1"},
    {"TakeRemovesOneOrGivesDefault",
     [](KVXCustomItem& item) {
         // Only the list still has a pair after the take, because the dictionary kept just "2".
         // The default "d" is returned for the absent name alone.
         item.append("k", "1");
         item.append("k", "2");
         const QString first = item.take("k", "d");
         const QString absent = item.take("none", "d");
         return first + absent + '|' + dump(item);
     },
     "2d|", "1d|k=2;"},
    {"RemoveAbsentAndClear",
     [](KVXCustomItem& item) {
         // Removing an absent name must have no effect, so the item holds exactly one pair before
         // clear and the text is "01".
         item.remove("none");
         item.append("k", "v");
         const bool before = item.isEmpty();
         item.clear();
         return QString("%1%2").arg(before).arg(item.isEmpty());
     },
     "01", "01"},
};

class CustomItemTest : public ::testing::TestWithParam<std::tuple<Variant, int>>
{
};

TEST_P(CustomItemTest, PartEdgeCases)
{
    const Variant variant = std::get<0>(GetParam());
    const ItemCase& c = kCases[std::get<1>(GetParam())];
    auto item = makeItem(variant);
    EXPECT_EQ(c.run(*item), variant == Variant::Dict ? c.dict : c.list) << c.name;
}

// Each variant is combined with each index of kCases: 2 variants and 9 cases give 18 tests. The
// range follows the array size, so a new case is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Items, CustomItemTest,
                         ::testing::Combine(::testing::Values(Variant::Dict, Variant::List),
                                            ::testing::Range(0, int(std::size(kCases)))),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Variant::Dict ? "Dict_"
                                                                                         : "List_") +
                                    kCases[std::get<1>(info.param)].name;
                         });

TEST(CustomItem, AssignAcrossVariantsChangesNothing)
{
    KVXDictCustomItem dict;
    KVXListCustomItem list;
    dict.append("d", "1");
    list.append("l", "2");
    // Each object is handed the other variant and must keep its own pair. The second half assigns
    // between objects of the same variant, where the contents are taken over.
    dict.assign(&list);
    list.assign(&dict);
    EXPECT_EQ(dump(dict), "d=1;");
    EXPECT_EQ(dump(list), "l=2;");

    KVXDictCustomItem otherDict;
    otherDict.assign(&dict);
    KVXListCustomItem otherList;
    otherList.assign(&list);
    EXPECT_EQ(dump(otherDict), "d=1;");
    EXPECT_EQ(dump(otherList), "l=2;");
}

TEST(CustomItem, CopiesAreIndependent)
{
    KVXListCustomItem list;
    list.append("a", "1");
    KVXListCustomItem copy(list);
    copy.setAsString("a", "2");
    EXPECT_EQ(list.asString("a"), "1");
    KVXDictCustomItem dict;
    dict.append("a", "1");
    KVXDictCustomItem assigned;
    assigned = dict;
    assigned.remove("a");
    EXPECT_TRUE(dict.contains("a"));
}

TEST(CustomItem, ListIndexAccessorsBounds)
{
    KVXListCustomItem list;
    list.append("a", "1");
    list.append("b", "2");
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.indexOf("b"), 1);
    EXPECT_EQ(list.indexOf("c"), -1);
    EXPECT_EQ(list.names(1), "b");
    EXPECT_EQ(list.values(0), "1");
    // With two pairs the valid indexes are 0 and 1, so this tries one below, one past the end and
    // one far outside.
    for (int bad : {-1, 2, 100}) {
        EXPECT_TRUE(list.names(bad).isEmpty());
        EXPECT_TRUE(list.values(bad).isEmpty());
    }
}

} // namespace
