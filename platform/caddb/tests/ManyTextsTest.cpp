// A drawing of many texts as a CAD program shows it: a text too small to read is drawn as its box, or its
// baseline when the box is under a pixel high, in its colour, so that a fitted view shows where the texts
// are; a text large enough to read is shaped once and drawn from its glyphs while it stays in view.

#include "DeviceFrame.h"
#include "DxfFixture.h"
#include "GuiForFonts.h"

#include "GsDrawList.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbHostAppServices.h"
#include "OdGsLayoutHelper.h"
#include "OdGsView.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace caddb;

namespace {

constexpr int kColumns = 10, kRows = 6;
constexpr double kCellWidth = 40.0, kCellHeight = 10.0;

// A text "TAG-nnnnn" one unit high in each cell of the grid, red and green in turn on layer 0, and on the
// layer "OFF" (switched off) one more in every cell, half a cell higher.
QByteArray gridOfTexts()
{
    DxfParts p;
    p.tables = layerTable({layer("OFF", -1)});
    for (int i = 0; i < kColumns * kRows; ++i) {
        const double x = kCellWidth * (i % kColumns), y = kCellHeight * (i / kColumns);
        const QByteArray tag = QByteArray("TAG-") + QByteArray::number(10000 + i);
        p.entities += G(0, "TEXT") + G(8, "0") + G(62, i % 2 ? 3 : 1) + G(10, x) + G(20, y) + G(30, 0.0) +
                      G(40, 1.0) + G(1, tag);
        p.entities += G(0, "TEXT") + G(8, "OFF") + G(10, x) + G(20, y + kCellHeight / 2) + G(30, 0.0) +
                      G(40, 1.0) + G(1, tag);
    }
    return dxf(p);
}

OdDbDatabasePtr readTextGrid(const QTemporaryDir& dir)
{
    const QByteArray drawing = gridOfTexts();
    const QString path = dir.filePath("t.dxf");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(drawing);
    f.close();
    return OdDbHostAppServices().readFile(OdString(path.toStdWString()));
}

// The device of a w x h window whose world window starts 10 units left of and below the origin, at the given
// pixels per drawing unit.
OdGsLayoutHelperPtr deviceAt(const OdDbDatabasePtr& db, int w, int h, double pixelsPerUnit)
{
    OdGsLayoutHelperPtr device = OdGsLayoutHelper::setupActiveLayoutViews(db.get());
    device->onSize(OdGsDCRect(0, w, h, 0));
    device->activeView()->zoomExtents(OdGePoint3d(-10, -10, 0),
                                      OdGePoint3d(-10 + w / pixelsPerUnit, -10 + h / pixelsPerUnit, 0));
    return device;
}

QPointF toImage(const OdGsLayoutHelperPtr& device, double x, double y)
{
    const OdGePoint3d p = device->activeView()->worldToDeviceMatrix() * OdGePoint3d(x, y, 0);
    return QPointF(p.x, p.y);
}

} // namespace

// At Fit a drawing of many texts shows where each text is: its baseline when it is under a pixel high, its
// box when it is higher but still too small to read; in its colour, and nothing of texts on a layer that is
// off.
TEST(ManyTexts, TextsTooSmallToReadShowTheirBoxOrBaseline)
{
    caddbtests::startGuiForFonts();
    QTemporaryDir dir;
    const OdDbDatabasePtr db = readTextGrid(dir);
    const struct
    {
        double pixelsPerUnit; // the texts' height in pixels
        bool box;
    } cases[] = {{0.6, false}, {2.4, true}};
    for (const auto& c : cases) {
        const int w = static_cast<int>((kColumns * kCellWidth + 10) * c.pixelsPerUnit) + 20;
        const int h = static_cast<int>((kRows * kCellHeight + 10) * c.pixelsPerUnit) + 20;
        const OdGsLayoutHelperPtr device = deviceAt(db, w, h, c.pixelsPerUnit);
        const QImage image = frameOf(device, w, h);
        QImage claimed(w, h, QImage::Format_Mono);
        claimed.fill(0);
        for (int i = 0; i < kColumns * kRows; ++i) {
            const double x = kCellWidth * (i % kColumns), y = kCellHeight * (i / kColumns);
            const uint32_t colour = i % 2 ? 0x00FF00 : 0xFF0000;
            // The text's place: from its start to well before the next cell, from below its baseline to
            // above its capitals.
            const QRect place = QRectF(toImage(device, x, y + 1.0), toImage(device, x + kCellWidth * 0.6, y))
                                    .toAlignedRect()
                                    .adjusted(-1, -1, 1, 1);
            QRect ink;
            int wrongColour = 0;
            for (int py = place.top(); py <= place.bottom(); ++py)
                for (int px = place.left(); px <= place.right(); ++px) {
                    const uint32_t rgb = image.pixel(px, py) & 0xFFFFFF;
                    if (rgb == 0)
                        continue;
                    ink |= QRect(px, py, 1, 1);
                    wrongColour += rgb != colour;
                    claimed.setPixel(px, py, 1);
                }
            const std::string what = "text " + std::to_string(i) + " at " + std::to_string(c.pixelsPerUnit);
            ASSERT_FALSE(ink.isEmpty()) << what;
            EXPECT_EQ(wrongColour, 0) << what;
            // "TAG-10000" is about seven heights long; a line's ends may each take a pixel more.
            EXPECT_GT(ink.width(), 5.0 * c.pixelsPerUnit) << what;
            EXPECT_LT(ink.width(), 10.0 * c.pixelsPerUnit + 2) << what;
            if (c.box)
                EXPECT_GE(ink.height(), 2) << what;
            else
                EXPECT_EQ(ink.height(), 1) << what;
        }
        // Nothing else is drawn: neither the texts on the layer that is off nor anything between the texts.
        int elsewhere = 0;
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                elsewhere += (image.pixel(px, py) & 0xFFFFFF) != 0 && claimed.pixelIndex(px, py) == 0;
        EXPECT_EQ(elsewhere, 0) << c.pixelsPerUnit;
    }
}

// A text is shaped when it is first drawn large enough to read and in view, and drawn from its glyphs after
// that: a view of a few texts of many shapes a few, a pan shapes only those that come into view, and a view
// where no text can be read shapes none.
TEST(ManyTexts, TextsAreShapedOnceAndOnlyWhereTheyCanBeRead)
{
    caddbtests::startGuiForFonts();
    QTemporaryDir dir;
    const OdDbDatabasePtr db = readTextGrid(dir);
    GsDrawList picture;
    const OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    picture.build({ms.get()});
    QImage image(200, 100, QImage::Format_RGB32);
    const auto frameAt = [&](const QTransform& worldToDevice) {
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setClipRect(image.rect());
        picture.draw(painter, worldToDevice);
        return image.copy();
    };
    // Ten pixels a unit, y up: the first two cells of the lowest row are in view.
    const QTransform near = QTransform::fromScale(10.0, -10.0) * QTransform::fromTranslate(10.0, 80.0);
    const QImage first = frameAt(near);
    EXPECT_EQ(picture.shapedTexts(), 1u);
    EXPECT_EQ(frameAt(near), first);
    EXPECT_EQ(picture.shapedTexts(), 1u);
    // Thirty units to the left: the second text comes into view whole, the first leaves it.
    frameAt(QTransform::fromTranslate(-30.0, 0.0) * near);
    EXPECT_EQ(picture.shapedTexts(), 2u);
    // The whole grid at a pixel per two units: no text can be read, none more is shaped.
    picture.build({ms.get()});
    frameAt(QTransform::fromScale(0.5, -0.5) * QTransform::fromTranslate(5.0, 60.0));
    EXPECT_EQ(picture.shapedTexts(), 0u);
}
