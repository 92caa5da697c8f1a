// Spaces in the compare views' stroke texts: texts written here, read by the importer and drawn by the scene
// with the shipped SHX fonts.
#include "DxfFixture.h"
#include "SceneTestSupport.h"

#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadTextEdo.h"
#include "scene/DrawScene.h"
#include "scene/GScene.h"
#include "scene/GSceneCamera.h"
#include "shx/GShxFont.h"
#include "shx/GShxFontSet.h"
#include "shx/GShxFontSlot.h"
#include "shx/GShxStroke.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

using scenetest::RecordingDevice;

namespace {

constexpr double kHeight = 10.0;

QByteArray mtext(const QByteArray& s)
{
    // Top left at the origin.
    return G(0, "MTEXT") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, kHeight) + G(71, 1) +
           G(1, s);
}

QByteArray text(const QByteArray& s)
{
    return G(0, "TEXT") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, kHeight) + G(1, s);
}

struct Drawn
{
    QString text;
    double right = -std::numeric_limits<double>::infinity(); // of the strokes
};

// The one text of the drawing as the compare views draw it with the SHX fonts.
Drawn draw(const QTemporaryDir& dir, const QByteArray& entity)
{
    QFile f(dir.filePath(QStringLiteral("text.dxf")));
    const QByteArray content = dxfEntities(entity);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return {};
    f.close();
    GCadModel model;
    GDwgFileImporter importer(f.fileName());
    if (!importer.importLayout(QString(), &model))
        return {};
    Drawn out;
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    while (it->moveNext()) {
        if (auto* t = dynamic_cast<ICadTextEdo*>(it->current()))
            out.text = t->getText();
    }
    GScene scene;
    scene.buildByEntityColour(&model);
    GSceneCamera cam;
    scenetest::aim(cam, 800, 600, 0.25, 50.0, 0.0); // 40 pixels to a text height: strokes
    RecordingDevice device(800, 600);
    {
        QPainter p(&device);
        drawScene(&scene, scenetest::contextFor(&p, cam));
    }
    for (const QLineF& l : device.allLines())
        out.right = std::max({out.right, l.x1(), l.x2()});
    return out;
}

// How far the shipped text font's space moves the pen, in drawing units at the text height.
double spaceAdvance()
{
    GShxFont* txt = GShxFontSet::instance()->slot(GShxFontSet::TxtSlot)->font();
    GShxStrokeList strokes;
    double x = 0.0, y = 0.0;
    if (!txt || !txt->drawCharScaled(false, false, ' ', false, x, y, 0.0, 0.0, 1.0, strokes))
        return 0.0;
    return x * GShxFontSet::kGlyphUnits * 0.75 * kHeight / GShxFontSet::kUnitsPerHeight;
}

} // namespace

// Each space keeps its advance into the strokes: the words after it stand that much further on than they
// would without it, in an MTEXT as in a TEXT.
TEST(StrokeTextSpacingTest, SpacesKeepTheirAdvanceInTheStrokes)
{
    scenetest::app();
    ASSERT_TRUE(GShxFontSet::init(QStringLiteral(CONTRAVA_FONT_DIR)));
    QTemporaryDir dir;
    const double space = spaceAdvance();
    ASSERT_GT(space, 0.2 * kHeight) << "the shipped font's space is missing or narrow";
    for (const auto make : {&mtext, &text}) {
        const Drawn spaced = draw(dir, make("two words here"));
        const Drawn joined = draw(dir, make("twowordshere"));
        EXPECT_EQ(spaced.text, QStringLiteral("two words here"));
        EXPECT_NEAR(spaced.right - joined.right, 2.0 * space, 1e-6) << spaced.text.toStdString();
    }
    GShxFontSet::shutdown();
}
