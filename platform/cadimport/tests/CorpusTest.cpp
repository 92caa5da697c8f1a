// Every drawing of the sample corpus opens, lists its layouts and enumerates; the records agree with the
// corpus manifest's entity counts.
//
// How entities are counted: a reference to a block (INSERT, DIMENSION, ACAD_TABLE) counts once, however
// many records its block expands to; every record names the layout entity it comes from (entityIndex).
// An independent scan of the file's group codes (below) lists the layout entities; its totals must equal
// the manifest's, and every entity the records can carry must have delivered at least one record of its
// own type, in the same order.

#include "BinaryDxfConverter.h"
#include "CorpusData.h"
#include "RecordCollector.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

const QString kData = corpusDir();

struct ScannedEntity
{
    std::string type;
    bool paper = false;
    bool drawable = false; // the records can carry it and it is not degenerate
    int viewportId = 0;    // a VIEWPORT's code 69
    QString space;         // a paper-space entity's block, or the ENTITIES section
};

// A layout's viewports are drawn with their outlines, but for the layout's own view: the one of id 1, or,
// where none of them is numbered (a layout saved while it was not the current one), the first.
void markViewportOutlines(std::vector<ScannedEntity>& scanned)
{
    std::map<QString, std::vector<ScannedEntity*>> bySpace;
    for (ScannedEntity& e : scanned) {
        if (e.paper && e.type == "VIEWPORT")
            bySpace[e.space].push_back(&e);
    }
    for (auto& [space, views] : bySpace) {
        const bool numbered =
            std::any_of(views.begin(), views.end(), [](const ScannedEntity* v) { return v->viewportId > 0; });
        for (size_t i = 0; i < views.size(); ++i)
            views[i]->drawable = views[i]->drawable && (numbered ? views[i]->viewportId != 1 : i > 0);
    }
}

// Minimal group-code scan: model-space and paper-space entities in file order.
std::vector<ScannedEntity> scan(const QByteArray& bytes)
{
    std::string text;
    std::string error;
    if (wqcad::BinaryDxfConverter::isBinary(bytes.constData(), static_cast<size_t>(bytes.size())))
        wqcad::BinaryDxfConverter::convert(bytes.constData(), static_cast<size_t>(bytes.size()), text, error);
    else
        text = bytes.toStdString();
    QStringList lines =
        QString::fromLatin1(text.data(), static_cast<int>(text.size())).split(QLatin1Char('\n'));
    std::vector<ScannedEntity> out;
    QString section, block;
    bool inBlock = false;
    ScannedEntity* cur = nullptr;
    int vertices = 0;
    double radius = 1.0;
    auto close = [&]() {
        if (!cur)
            return;
        if (cur->type == "LWPOLYLINE" || cur->type == "POLYLINE" || cur->type == "LEADER")
            cur->drawable = cur->drawable && vertices >= 2;
        if (cur->type == "CIRCLE" || cur->type == "ARC")
            cur->drawable = cur->drawable && radius > 0.0;
        cur = nullptr;
    };
    static const std::set<std::string> drawable = {
        "LINE",   "ARC",         "CIRCLE", "LWPOLYLINE", "POLYLINE", "TEXT",   "MTEXT",   "HATCH",
        "SPLINE", "ELLIPSE",     "SOLID",  "TRACE",      "3DFACE",   "3DLINE", "LEADER",  "ATTDEF",
        "HELIX",  "MULTILEADER", "MLINE",  "WIPEOUT",    "IMAGE",    "POINT",  "VIEWPORT"};
    std::string last;
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        const int code = lines[i].trimmed().toInt();
        const QString value = lines[i + 1].trimmed();
        if (code != 0) {
            if (cur && code == 67 && value == QLatin1String("1"))
                cur->paper = true;
            if (cur && code == 60 && value == QLatin1String("1"))
                cur->drawable = false;
            if (cur && (code == 10))
                ++vertices;
            if (cur && code == 40)
                radius = value.toDouble();
            if (cur && code == 69 && cur->type == "VIEWPORT")
                cur->viewportId = value.toInt();
            if (code == 2 && last == "SECTION")
                section = value;
            if (code == 2 && last == "BLOCK")
                block = value.toUpper();
            continue;
        }
        const std::string type = value.toStdString();
        if (type == "VERTEX" && cur && cur->type == "POLYLINE") {
            ++vertices;
            continue;
        }
        if (type == "ATTRIB" || type == "SEQEND" || type == "VERTEX") {
            last = type;
            continue; // parts of the entity before them
        }
        close();
        last = type;
        if (type == "EOF")
            break; // whatever follows is not part of the drawing
        if (type == "SECTION" || type == "ENDSEC") {
            inBlock = false;
            continue;
        }
        if (type == "BLOCK") {
            inBlock = true;
            continue;
        }
        if (type == "ENDBLK") {
            inBlock = false;
            continue;
        }
        const bool entities = section == QLatin1String("ENTITIES") || section.isEmpty();
        const bool spaceBlock =
            inBlock && section == QLatin1String("BLOCKS") &&
            (block.startsWith(QLatin1String("*PAPER_SPACE")) || block == QLatin1String("*MODEL_SPACE"));
        if (!(entities && !inBlock) && !spaceBlock)
            continue;
        out.push_back({type, spaceBlock && block != QLatin1String("*MODEL_SPACE"), drawable.count(type) > 0,
                       0, spaceBlock ? block : section});
        cur = &out.back();
        vertices = 0;
        radius = 1.0;
    }
    close();
    markViewportOutlines(out);
    return out;
}

struct ManifestCounts
{
    int msp = -1, psp = 0;
};

// "N msp + M psp" of a file's manifest row (for pairs: the a or b half).
ManifestCounts manifestCounts(const QString& relPath)
{
    QFile f(kData + QStringLiteral("/MANIFEST.md"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString manifest = QString::fromUtf8(f.readAll());
    const QString name = QFileInfo(relPath).fileName();
    QString key = name;
    int half = -1;
    const QRegularExpression pair(QStringLiteral("^(.*)\\.([ab])\\.dxf$"));
    const auto m = pair.match(name);
    if (m.hasMatch()) {
        key = m.captured(1) + QStringLiteral(".{a,b}.dxf");
        half = m.captured(2) == QLatin1String("a") ? 0 : 1;
    }
    for (const QString& line : manifest.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("| `") + key + QLatin1Char('`')))
            continue;
        QString cell = line.section(QLatin1Char('|'), 7, 7);
        if (half >= 0)
            cell = cell.section(QLatin1Char('/'), half, half);
        const QRegularExpression counts(QStringLiteral("(\\d+) msp(?: \\+ (\\d+) psp)?"));
        const auto c = counts.match(cell);
        if (!c.hasMatch())
            return {};
        return {c.captured(1).toInt(), c.captured(2).isEmpty() ? 0 : c.captured(2).toInt()};
    }
    return {};
}

QStringList corpusFiles()
{
    QStringList files;
    for (const char* dir : {"dxf", "dxf-pairs", "bad"}) {
        const QDir d(kData + QLatin1Char('/') + QLatin1String(dir));
        for (const QString& f : d.entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name))
            files << QLatin1String(dir) + QLatin1Char('/') + f;
    }
    return files;
}

std::vector<std::string> fileParams()
{
    std::vector<std::string> out;
    for (const QString& f : corpusFiles())
        out.push_back(f.toStdString());
    if (out.empty())
        out.push_back(corpusAbsentParam());
    return out;
}

class Corpus : public ::testing::TestWithParam<std::string>
{
};

TEST_P(Corpus, OpensEnumeratesAndAgreesWithTheManifest)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    const QString rel = QString::fromStdString(GetParam());
    const QString path = kData + QLatin1Char('/') + rel;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::vector<ScannedEntity> scanned = scan(f.readAll());

    Drawing drawing(path);
    ASSERT_TRUE(drawing.ok()) << drawing.error().toStdString();
    const auto layouts = drawing.layouts();
    ASSERT_FALSE(layouts.empty());
    EXPECT_EQ(layouts[0].first, QStringLiteral("Model"));
    EXPECT_EQ(layouts[0].second, 0);
    for (size_t i = 1; i < layouts.size(); ++i)
        EXPECT_LE(layouts[i - 1].second, layouts[i].second) << "layouts come in tab order";

    // The scan agrees with the manifest.
    int scannedModel = 0, scannedPaper = 0;
    std::vector<const ScannedEntity*> model;
    std::map<std::string, int> paperDrawable;
    for (const ScannedEntity& e : scanned) {
        if (e.paper) {
            ++scannedPaper;
            if (e.drawable)
                ++paperDrawable[e.type];
        } else {
            ++scannedModel;
            model.push_back(&e);
        }
    }
    const ManifestCounts manifest = manifestCounts(rel);
    if (manifest.msp >= 0) {
        EXPECT_EQ(scannedModel, manifest.msp);
        EXPECT_EQ(scannedPaper, manifest.psp);
    }

    for (size_t li = 0; li < layouts.size(); ++li) {
        const auto& layout = layouts[li];
        int32_t rc = 0;
        const std::vector<Rec> recs = drawing.records(layout.first, &rc);
        ASSERT_GE(rc, 0) << layout.first.toStdString();
        EXPECT_EQ(static_cast<size_t>(rc), recs.size());
        std::map<std::string, std::set<int>> delivered;
        for (const Rec& r : recs) {
            EXPECT_GE(r.kind, WQ_KIND_POINT) << "no layer records among the entities'";
            EXPECT_FALSE(r.layer.isEmpty());
            for (const Pt& p : r.points)
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            for (const Pt& p : r.vertices)
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            if (r.depth == 0 && r.sourceType != "ATTRIB")
                delivered[r.sourceType].insert(r.entityIndex);
        }
        if (li != 0) {
            for (const auto& d : delivered)
                paperDrawable[d.first] -= static_cast<int>(d.second.size());
            continue;
        }
        // Model space: entity by entity, in order.
        for (const Rec& r : recs) {
            ASSERT_LT(r.entityIndex, static_cast<int>(model.size()));
            const std::string& type = model[static_cast<size_t>(r.entityIndex)]->type;
            if (r.depth == 0 && r.sourceType == "ATTRIB")
                EXPECT_EQ(type, "INSERT") << "attributes come with their reference";
            else if (r.depth == 0)
                EXPECT_EQ(r.sourceType, type) << "entity " << r.entityIndex;
            else // block contents: of a reference, a dimension, a table or a leader's arrow block
                EXPECT_TRUE(type == "INSERT" || type == "DIMENSION" || type == "ACAD_TABLE" ||
                            type == "LEADER")
                    << type;
        }
        std::map<std::string, int> expected;
        for (const ScannedEntity* e : model) {
            if (e->drawable)
                ++expected[e->type];
        }
        for (const auto& ex : expected)
            EXPECT_EQ(static_cast<int>(delivered[ex.first].size()), ex.second) << "model space " << ex.first;
    }
    for (const auto& left : paperDrawable)
        EXPECT_EQ(left.second, 0) << "paper space " << left.first;
}

INSTANTIATE_TEST_SUITE_P(Data, Corpus, ::testing::ValuesIn(fileParams()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string n = info.param;
                             for (char& c : n) {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return n;
                         });

TEST(CorpusList, HasEveryFolder)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    const QStringList files = corpusFiles();
    EXPECT_GE(files.filter(QStringLiteral("dxf/")).size(), 30);
    EXPECT_GE(files.filter(QStringLiteral("dxf-pairs/")).size(), 16);
    EXPECT_GE(files.filter(QStringLiteral("bad/")).size(), 14);
}

} // namespace
