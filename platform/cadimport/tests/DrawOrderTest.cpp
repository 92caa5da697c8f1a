// The draw order a SORTENTSTABLE sets: reported only when asked for, so that the comparison, which does not
// ask, sees the file's order.

#include "TestSupport.h"

namespace {

QByteArray sortTable(const char* handle, const char* record,
                     std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    QByteArray out =
        G(0, "SORTENTSTABLE") + G(5, handle) + G(330, "D0") + G(100, "AcDbSortentsTable") + G(330, record);
    for (const auto& p : pairs)
        out += G(331, p.first) + G(5, p.second);
    return out;
}

// Where each line record starts along x, in the order reported.
std::vector<double> startsOf(const std::vector<Rec>& recs)
{
    std::vector<double> xs;
    for (const Rec& r : ofKind(recs, WQ_KIND_LINE))
        xs.push_back(r.points.at(0).x);
    return xs;
}

} // namespace

TEST(DrawOrder, SortTableOrdersModelSpaceAndBlocksOnRequest)
{
    DxfParts p;
    p.tables = G(0, "TABLE") + G(2, "BLOCK_RECORD") + G(0, "BLOCK_RECORD") + G(5, "1F") +
               G(2, "*Model_Space") + G(0, "BLOCK_RECORD") + G(5, "20") + G(2, "PAIR") + G(0, "ENDTAB");
    p.blocks = G(0, "BLOCK") + G(5, "21") + G(330, "20") + G(8, "0") + G(2, "PAIR") + G(70, 0) + G(10, 0.0) +
               G(20, 0.0) + G(30, 0.0) + line(100, 0, 101, 0, G(5, "22")) + line(200, 0, 201, 0, G(5, "23")) +
               G(0, "ENDBLK");
    // Lines at 1, 2, 3 and the block (100, 200) at the end; the tables put 3 first, then 1 and 2 (whose own
    // handles sort them), and the block's 200 before its 100. An entity without a pair sorts by its handle.
    p.entities = line(1, 0, 2, 0, G(5, "10")) + line(2, 0, 3, 0, G(5, "11")) + line(3, 0, 4, 0, G(5, "12")) +
                 insert("PAIR", 0, 0, 1.0, 0.0, G(5, "13"));
    p.objects = sortTable("30", "1F", {{"12", "F"}}) + sortTable("31", "20", {{"23", "1A"}});
    const auto d = openFixture(dxf(p));
    ASSERT_TRUE(d->ok());
    EXPECT_EQ(startsOf(d->records()), (std::vector<double>{1, 2, 3, 100, 200})) << "file order";
    EXPECT_EQ(startsOf(d->records(QStringLiteral("Model"), nullptr, WQ_ENUM_DRAW_ORDER)),
              (std::vector<double>{3, 1, 2, 200, 100}));
}
