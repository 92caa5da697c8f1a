#include "SceneTestSupport.h"

#include "model/GCadModel.h"
#include "model/ICadTextEdo.h"
#include "scene/DrawScene.h"
#include "scene/EdoLines.h"
#include "scene/GModelSceneData.h"
#include "scene/GScene.h"
#include "scene/GSceneCamera.h"
#include "scene/GTextStrokeCache.h"
#include "shx/GShxFontSet.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using HarlDiffer::Point2d;
using scenetest::ModelBuilder;

namespace {

// The shipped SHX fonts for one test.
class StrokeFontsHeld
{
public:
    StrokeFontsHeld() : m_ok(GShxFontSet::init(QStringLiteral(CONTRAVA_FONT_DIR))) {}
    ~StrokeFontsHeld() { GShxFontSet::shutdown(); }
    bool ok() const { return m_ok; }

private:
    bool m_ok;
};

// What the view draws of a text without a cache: its strokes, cut at its clip.
QVector<QLineF> strokesMadeFor(ICadEdo* text)
{
    QVector<QLineF> strokes;
    EdoLines::appendTextStrokes(text, strokes);
    EdoLines::cutToTextClip(text, strokes, 0);
    return strokes;
}

QVector<QLineF> fromCache(GTextStrokeCache& cache, ICadEdo* text)
{
    QVector<QLineF> out;
    cache.appendStrokes(text, out);
    return out;
}

void paintStrokesInto(QImage& image, GScene& scene, double s, double cx, double cy)
{
    GSceneCamera cam;
    scenetest::aim(cam, image.width(), image.height(), s, cx, cy);
    QPainter painter(&image);
    drawScene(&scene, scenetest::contextFor(&painter, cam));
}

} // namespace

// A text's strokes come from the cache as the text makes them; a text changed since they were made (its
// characters, its place, its clip) gets them anew.
TEST(GTextStrokeCacheTest, StrokesFollowTheTextAsItIsNow)
{
    scenetest::app();
    StrokeFontsHeld fonts;
    ASSERT_TRUE(fonts.ok());
    GCadModel model;
    auto* text = dynamic_cast<ICadTextEdo*>(ModelBuilder(model).onLayer("0").text("AB", 0, 0, 2.0, 3.0));
    ASSERT_NE(text, nullptr);
    GTextStrokeCache cache;
    const QVector<QLineF> first = fromCache(cache, text);
    ASSERT_GE(first.size(), 4);
    EXPECT_EQ(first, strokesMadeFor(text));
    EXPECT_EQ(fromCache(cache, text), first);

    const struct
    {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"characters", [&] { text->getText() = QStringLiteral("ABC"); }},
        {"place", [&] { text->getAlignPoint() = Point2d(5, 7); }},
        {"clip",
         [&] {
             text->setClip({QPolygonF({QPointF(-1, -1), QPointF(2, -1), QPointF(2, 5)})});
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        const QVector<QLineF> before = fromCache(cache, text);
        c.apply();
        const QVector<QLineF> now = fromCache(cache, text);
        EXPECT_NE(now, before);
        EXPECT_EQ(now, strokesMadeFor(text));
        EXPECT_EQ(cache.heldTexts(), 1);
        EXPECT_EQ(cache.heldStrokes(), now.size());
    }
}

// Past its limit the cache lets go of the texts drawn longest ago; a text let go is made again when it is
// drawn.
TEST(GTextStrokeCacheTest, PastItsLimitTheTextsDrawnLongestAgoGo)
{
    scenetest::app();
    StrokeFontsHeld fonts;
    ASSERT_TRUE(fonts.ok());
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0");
    std::vector<ICadEdo*> texts;
    for (int i = 0; i < 10; ++i)
        texts.push_back(b.text(QStringLiteral("MMMM"), i * 10, 0, 2.0, 8.0));
    const int each = strokesMadeFor(texts[0]).size();
    ASSERT_GT(each, 0);
    GTextStrokeCache cache(4 * each);
    QVector<QLineF> drawn;
    for (ICadEdo* text : texts)
        cache.appendStrokes(text, drawn);
    EXPECT_LE(cache.heldStrokes(), 4 * each);
    EXPECT_GE(cache.heldTexts(), 1);
    EXPECT_LT(cache.heldTexts(), 10);
    // The last one drawn stays; the first, let go, is made again as it was.
    const int held = cache.heldStrokes();
    EXPECT_EQ(fromCache(cache, texts.back()), strokesMadeFor(texts.back()));
    EXPECT_EQ(cache.heldStrokes(), held);
    EXPECT_EQ(fromCache(cache, texts.front()), strokesMadeFor(texts.front()));
}

// No SHX fonts, no strokes (the texts are drawn with a Qt font then).
TEST(GTextStrokeCacheTest, WithoutTheFontsThereAreNoStrokes)
{
    scenetest::app();
    GCadModel model;
    ICadEdo* text = ModelBuilder(model).onLayer("0").text("AB", 0, 0, 2.0, 3.0);
    GTextStrokeCache cache;
    EXPECT_TRUE(fromCache(cache, text).isEmpty());
    EXPECT_EQ(cache.heldTexts(), 0);
}

// The strokes of a text are made when it is drawn large enough to read, and kept once whichever of the
// views of its drawing draw it.
TEST(GTextStrokeCacheTest, TheViewsOfADrawingKeepTheStrokesOfATextOnce)
{
    scenetest::app();
    StrokeFontsHeld fonts;
    ASSERT_TRUE(fonts.ok());
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0");
    for (int i = 0; i < 200; ++i)
        b.text(QStringLiteral("TEXT-%1").arg(i, 4, 10, QLatin1Char('0')), i * 30, 0, 2.5, 25);
    GScene view, overlay;
    view.buildByEntityColour(&model);
    overlay.buildTwoModels(&model, nullptr);
    std::shared_ptr<GModelSceneData> shared = GModelSceneData::of(&model);
    ASSERT_NE(shared, nullptr);
    const GTextStrokeCache& strokes = *shared->textStrokes();

    QImage image(400, 300, QImage::Format_RGB32);
    // All of them, each under a pixel high.
    for (GScene* scene : {&view, &overlay})
        paintStrokesInto(image, *scene, 20.0, 3000.0, 1.0);
    EXPECT_EQ(strokes.heldTexts(), 0);

    // Three or four texts in view, twelve pixels high, drawn in both scenes.
    for (GScene* scene : {&view, &overlay})
        paintStrokesInto(image, *scene, 0.2, 45.0, 1.0);
    EXPECT_GE(strokes.heldTexts(), 3);
    EXPECT_LE(strokes.heldTexts(), 4);
    const int held = strokes.heldStrokes();
    paintStrokesInto(image, view, 0.2, 45.0, 1.0);
    EXPECT_EQ(strokes.heldStrokes(), held);
}
