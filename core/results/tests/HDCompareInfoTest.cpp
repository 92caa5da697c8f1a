/*
 * Checks how one compare run is kept as a "compareinfo" element in the log: its id, name, remark,
 * options, selection rectangle and time. A run is reached either by adding it to a record of a log
 * or by planting hand-written XML through InfoFromXml and fetching it by id. Results are read
 * through the getters and also straight from the DOM, so the order of tags and the stored text are
 * held as well as the values. Infos and records are handles on the log's document, so a change
 * made through one shows in the elements read afterwards. Only the full-precision test goes
 * through the data file.
 */
#include "results/HDCompareInfo.h"
#include "DomChildTags.h"
#include "ResultsSandbox.h"
#include "results/HDCompareLog.h"
#include "results/HDCompareRecord.h"

#include <QDateTime>
#include <cmath>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {
// The last two values are a width and a height, put into maxx and maxy as they are: a select rect
// carries its size there, not its far corner. rect(5, 6, 7, 8) thus stands for the corners 5;6 and
// 12;14.
Box2d rect(double x, double y, double w, double h)
{
    Box2d r;
    r.minx = x;
    r.miny = y;
    r.maxx = w;
    r.maxy = h;
    return r;
}

// The order in which a new info writes its option elements. Tests compare whole lists with it, so
// an option added to the writer has to be added here at the same place.
const QStringList kOptionTags = {"disttolerance",  "color",      "linetype", "layer",    "xoff",
                                 "yoff",           "scale",      "rotate",   "gridsize", "gridthreshold",
                                 "pixelthreshold", "rendersize", "pageno1",  "pageno2"};

// A record whose single info holds `infoXml` as its content.
class InfoFromXml
{
public:
    // `infoXml` goes in unescaped, so it must be well-formed content; an empty string gives an
    // info without children.
    explicit InfoFromXml(const QString& infoXml)
    {
        doc.setContent("<records><record name=\"r\"><checkinfofile/><compare><compareinfo id=\"1\">" +
                       infoXml + "</compareinfo></compare></record></records>");
        // The log parses the bytes anew, so record and info refer to nodes of the log's document
        // and not to those of `doc`.
        log.document().setContent(doc.toByteArray());
        record = log.getAllRecord().value(0);
        info = record.getCompareInfoById("1");
    }
    QDomDocument doc;
    HDCompareLog log;
    HDCompareRecord record;
    HDCompareInfo info;
};
} // namespace

using HDCompareInfoTest = ResultsTest;

TEST_F(HDCompareInfoTest, IdsAreNeverReusedAfterRemoval)
{
    HDCompareLog log;
    HDCompareRecord r = log.getOrCreateRecord("A");
    for (int i = 0; i < 3; ++i)
        r.addCompareInfo(GDWGCompareOptions());
    QStringList ids;
    for (const HDCompareInfo& i : r.getCompareInfo())
        ids << i.getId();
    EXPECT_EQ(ids, QStringList({"1", "2", "3"}));

    r.getCompareInfoById("2").remove();
    // Two infos are left, so an id taken from their count would be 3 and clash with the one still
    // there; going past the largest gives 4.
    const HDCompareInfo added = r.addCompareInfo(GDWGCompareOptions());
    EXPECT_EQ(added.getId(), "4");
    EXPECT_EQ(r.getCompareInfoById("3").element().attribute("id"), "3");
    EXPECT_EQ(r.getCompareInfoById("4").element(), added.element());
    EXPECT_TRUE(r.getCompareInfoById("2").isNull());

    // Removing the newest still does not hand its id out again while an older info is larger.
    r.getCompareInfoById("1").remove();
    // Ids 3 and 4 remain, so the next is 5 and the gaps at 1 and 2 stay open.
    EXPECT_EQ(r.addCompareInfo(GDWGCompareOptions()).getId(), "5");
}

TEST_F(HDCompareInfoTest, InfoKnowsItsRecordAndItsAttributes)
{
    HDCompareLog log;
    HDCompareRecord r = log.getOrCreateRecord("A");
    HDCompareInfo info = r.addCompareInfo(GDWGCompareOptions());
    info.setName("first run");
    info.setRemark("check the stair");
    // The copy is another handle on the same element and leads to the same record object, hence
    // the comparison of pointers below.
    HDCompareInfo copy = info;
    EXPECT_EQ(copy.getName(), "first run");
    EXPECT_EQ(copy.getRemark(), "check the stair");
    ASSERT_NE(copy.getCompareRecord(), nullptr);
    EXPECT_EQ(copy.getCompareRecord(), info.getCompareRecord());
    EXPECT_EQ(copy.getCompareRecord()->element(), r.element());

    // On a null info the setters and remove() do nothing, and the getters give an empty text or a
    // null pointer.
    HDCompareInfo null;
    EXPECT_TRUE(null.isNull());
    null.setName("x");
    null.setRemark("y");
    null.updateDateTime();
    null.setOptions(GDWGCompareOptions());
    null.remove();
    EXPECT_EQ(null.getName(), "");
    EXPECT_EQ(null.getCompareRecord(), nullptr);
}

TEST_F(HDCompareInfoTest, SetOptionsReplacesElementsInPlace)
{
    // A stored info with its options in another order and an extra attribute on one element.
    InfoFromXml x("<options><scale keep=\"no\">9</scale><disttolerance>5</disttolerance></options>"
                  "<datetime>Mon Dec 14 08:34:18 2026</datetime>");
    // A null info would ignore setOptions, and the checks below would then fail for a misleading
    // reason.
    ASSERT_FALSE(x.info.isNull());
    GDWGCompareOptions o;
    o.setScale(2.0);
    x.info.setOptions(o);
    const QDomElement options = x.info.element().firstChildElement("options");
    // Tags already stored keep their places and the missing ones follow in table order: scale,
    // disttolerance, then color, linetype and so on.
    QStringList expected = {"scale", "disttolerance"};
    for (const QString& t : kOptionTags)
        if (!expected.contains(t))
            expected << t;
    EXPECT_EQ(childTags(options), expected);
    // The stored element gives way to a new one at the same place, so an attribute it carried is
    // dropped rather than merged.
    EXPECT_FALSE(options.firstChildElement("scale").hasAttribute("keep"));
    EXPECT_EQ(options.firstChildElement("scale").text(), "2");

    // A second write keeps order and count.
    o.setScale(3.0);
    x.info.setOptions(o);
    EXPECT_EQ(childTags(options), expected);
    // "options" stays ahead of "datetime" as it was stored, and the missing "selectrect" goes to
    // the end. A new info has "datetime" first.
    EXPECT_EQ(childTags(x.info.element()), QStringList({"options", "datetime", "selectrect"}));

    // A new info writes the table order.
    HDCompareLog log;
    const HDCompareInfo fresh = log.getOrCreateRecord("n").addCompareInfo(o);
    EXPECT_EQ(childTags(fresh.element().firstChildElement("options")), kOptionTags);
    EXPECT_EQ(childTags(fresh.element()), QStringList({"datetime", "options", "selectrect"}));
}

TEST_F(HDCompareInfoTest, EveryOptionSurvivesSaveAndReadAtFullPrecision)
{
    GDWGCompareOptions o;
    // This sum is 0.30000000000000004 as a double, so it comes back equal only if 17 significant
    // digits are written; six digits would give 0.3.
    o.setDistTolerance(0.1 + 0.2);
    o.setCompareColor(true);
    o.setCompareLineType(false);
    o.setCompareLayer(true);
    o.setOffset(Point2d(123456.78, -98765.4321987));
    o.setScale(1.0 / 3.0);
    o.setRotate(-std::acos(-1.0) / 7.0);
    o.setGridSize(17);
    o.setGridThreshold(-3);
    o.setPixelThreshold(250);
    o.setRenderSize(4096);
    o.setPageNo1(12);
    o.setPageNo2(7);
    o.setSelectRect(rect(15, 25, 300, 400));
    // The text is not stored, so it must read back empty.
    o.setText1("not logged");
    {
        HDCompareLog log;
        log.read(dataFile());
        log.getOrCreateRecord("A").addCompareInfo(o);
        ASSERT_TRUE(log.save());
    }
    // The writing log is gone by now, so these values can only come from the file.
    HDCompareLog back;
    back.read(dataFile());
    const GDWGCompareOptions r = back.getOrCreateRecord("A").getCompareInfoById("1").getOptions();
    EXPECT_EQ(r.getDistTolerance(), 0.1 + 0.2);
    EXPECT_TRUE(r.getCompareColor());
    EXPECT_FALSE(r.getCompareLineType());
    EXPECT_TRUE(r.getCompareLayer());
    EXPECT_EQ(r.getOffset(), Point2d(123456.78, -98765.4321987));
    EXPECT_EQ(r.getScale(), 1.0 / 3.0);
    EXPECT_EQ(r.getRotate(), -std::acos(-1.0) / 7.0);
    EXPECT_EQ(r.getGridSize(), 17);
    EXPECT_EQ(r.getGridThreshold(), -3);
    EXPECT_EQ(r.getPixelThreshold(), 250);
    EXPECT_EQ(r.getRenderSize(), 4096);
    EXPECT_EQ(r.getPageNo1(), 12);
    EXPECT_EQ(r.getPageNo2(), 7);
    EXPECT_EQ(r.getSelectRect(), rect(15, 25, 300, 400));
    EXPECT_EQ(r.getText1(), "");
}

TEST_F(HDCompareInfoTest, ReaderAcceptsOlderShortNumbersAndBadText)
{
    InfoFromXml x("<options><disttolerance>0.001</disttolerance><xoff>123457</xoff><scale>1e-05</scale>"
                  "<rotate>abc</rotate><color>1</color><linetype>true</linetype><layer> 1 </layer>"
                  "<gridsize>x</gridsize><rendersize>1500</rendersize></options>");
    const GDWGCompareOptions o = x.info.getOptions();
    EXPECT_EQ(o.getDistTolerance(), 0.001);
    EXPECT_EQ(o.getOffset(), Point2d(123457, 0)); // a missing "yoff" is 0
    EXPECT_EQ(o.getScale(), 1e-05);
    // Text that is no number reads as 0.
    EXPECT_EQ(o.getRotate(), 0.0);
    EXPECT_TRUE(o.getCompareColor());
    // A flag is set by the text 1, with spaces around it allowed; the word "true" leaves it off.
    EXPECT_FALSE(o.getCompareLineType());
    EXPECT_TRUE(o.getCompareLayer());
    EXPECT_EQ(o.getGridSize(), 0);
    EXPECT_EQ(o.getRenderSize(), 1500);
    // Elements that are missing keep their defaults.
    EXPECT_EQ(o.getPageNo1(), 1);
    EXPECT_EQ(o.getGridThreshold(), 0);
}

TEST_F(HDCompareInfoTest, SelectRectReadsBackWithItsFractions)
{
    struct Case
    {
        const char* xml;
        // Sizes are spelled as subtractions so that they round as the reader's do: 30.9 - 10.7
        // need not be the same double as 20.2. A far corner below the near one, or a point without
        // exactly two numbers, gives the zero rectangle.
        Box2d expected;
    } cases[] = {
        {"<selectrect><minpt>10.7;20.2</minpt><maxpt>30.9;40.9</maxpt></selectrect>",
         rect(10.7, 20.2, 30.9 - 10.7, 40.9 - 20.2)},
        {"<selectrect><minpt>10.7;20.2</minpt><maxpt>5;5</maxpt></selectrect>", rect(0, 0, 0, 0)},
        {"<selectrect><minpt>-10.5;-3.7</minpt><maxpt>-2.1;4</maxpt></selectrect>",
         rect(-10.5, -3.7, -2.1 + 10.5, 4 + 3.7)},
        {"<selectrect><minpt>abc</minpt><maxpt>30;40</maxpt></selectrect>", rect(0, 0, 0, 0)},
        {"<selectrect><minpt>1;2;3</minpt><maxpt>30;40</maxpt></selectrect>", rect(0, 0, 0, 0)},
        {"<selectrect><minpt>1;2</minpt></selectrect>", rect(0, 0, 0, 0)},
        // Without "selectrect" the default stays.
        {"", GDWGCompareOptions().getSelectRect()},
    };
    for (const auto& c : cases) {
        // The "options" element has to be there, since without it the reader ignores "selectrect"
        // as well.
        InfoFromXml x(QString("<options><scale>2</scale></options>") + c.xml);
        EXPECT_EQ(x.info.getOptions().getSelectRect(), c.expected) << c.xml;
    }

    // Written as corners: (5, 6, 7, 8) gives 5;6 and 12;14.
    HDCompareLog log;
    GDWGCompareOptions o;
    o.setSelectRect(rect(5, 6, 7, 8));
    const HDCompareInfo info = log.getOrCreateRecord("A").addCompareInfo(o);
    const QDomElement select = info.element().firstChildElement("selectrect");
    EXPECT_EQ(select.firstChildElement("minpt").text(), "5;6");
    EXPECT_EQ(select.firstChildElement("maxpt").text(), "12;14");
    // Reading turns the corners back into a size: 12 - 5 = 7 and 14 - 6 = 8.
    EXPECT_EQ(info.getOptions().getSelectRect(), rect(5, 6, 7, 8));
}

TEST_F(HDCompareInfoTest, MissingOptionsGiveDefaultsEvenWithSelectRect)
{
    // If the rectangle were read here, it would come out as rect(1, 2, 29, 38).
    InfoFromXml x("<selectrect><minpt>1;2</minpt><maxpt>30;40</maxpt></selectrect>");
    const GDWGCompareOptions o = x.info.getOptions();
    const GDWGCompareOptions d;
    EXPECT_EQ(o.getSelectRect(), d.getSelectRect());
    EXPECT_EQ(o.getScale(), d.getScale());
    EXPECT_EQ(o.getDistTolerance(), d.getDistTolerance());
    EXPECT_EQ(o.getRenderSize(), d.getRenderSize());
}

TEST_F(HDCompareInfoTest, DateTimeIsTextDateAndMissingMeansNow)
{
    InfoFromXml stored("<datetime>Mon Dec 14 08:34:18 2026</datetime>");
    EXPECT_EQ(stored.info.getDateTime(), QDateTime(QDate(2026, 12, 14), QTime(8, 34, 18)));

    InfoFromXml missing("");
    // One second of slack is needed because the stored text has whole seconds: a time of
    // 08:34:18.900 is written as 08:34:18, earlier than the moment it was taken.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime now = missing.info.getDateTime();
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentDateTime().addSecs(1));

    // The info has no "datetime" yet, so this call has to create the element.
    missing.info.updateDateTime();
    const QDateTime written = missing.info.getDateTime();
    ASSERT_TRUE(written.isValid());
    EXPECT_GE(written, before);
    EXPECT_EQ(
        QDateTime::fromString(missing.info.element().firstChildElement("datetime").text(), Qt::TextDate),
        written);
}

// The run a pair opened from its row is shown with: the one compared last, whatever its place in the record.
TEST_F(HDCompareInfoTest, LatestRunIsTheOneComparedLast)
{
    struct Case
    {
        const char* what;
        QStringList times; // the runs' "datetime" in record order; empty: none stored
        QString latestId;
    };
    const QString early = QStringLiteral("Mon Dec 14 08:34:18 2026");
    const QString late = QStringLiteral("Tue Dec 15 09:00:00 2026");
    for (const Case& c : {Case{"no run", {}, QString()}, Case{"the last added", {early, late}, "2"},
                          Case{"an earlier run compared again", {late, early}, "1"},
                          Case{"one without a time is the oldest", {QString(), early}, "2"},
                          Case{"an unreadable time is the oldest", {early, "not a time"}, "1"},
                          Case{"of one time the later in the record", {late, late}, "2"}}) {
        HDCompareLog log;
        HDCompareRecord record = log.getOrCreateRecord("A");
        for (const QString& time : c.times) {
            HDCompareInfo run = record.addCompareInfo(GDWGCompareOptions());
            // addCompareInfo has already stored the current time, so it is removed or overwritten.
            // A run without the element reports the present moment from getDateTime, which would
            // make it the newest; the expected ids require it to rank as the oldest instead.
            QDomElement stored = run.element().firstChildElement("datetime");
            if (time.isEmpty())
                run.element().removeChild(stored);
            else
                stored.firstChild().setNodeValue(time);
        }
        // With no runs the result is a null info, whose empty id matches the empty expected one.
        EXPECT_EQ(record.latestCompareInfo().getId(), c.latestId) << c.what;
    }
}
