#pragma once
// Shared by the CAD-database compare tests: a small drawing pair whose comparison gives every state, and the
// colours the comparison left on each entity.

#include "DxfFixture.h"
#include "workspaces/tests/ViewPartsTestSupport.h"

#include "results/HDDataFolder.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbObjectIterator.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

#include <memory>

namespace tcadtest {

constexpr uint32_t kGrey = 0x424242;   // same
constexpr uint32_t kGreen = 0x00FF00;  // only in drawing 2
constexpr uint32_t kYellow = 0xFFFF00; // only in drawing 1
constexpr uint32_t kRed = 0xFF0000;    // changed

inline QByteArray circle(double x, double y, double r)
{
    return G(0, "CIRCLE") + G(8, "0") + G(62, 7) + G(10, x) + G(20, y) + G(30, 0.0) + G(40, r);
}

// Drawing 1: a line both have, a line only it has, a circle of radius 2. Drawing 2: the shared line, a line
// only it has, the circle grown to radius 3. All drawn white (colour 7) in their files.
struct DrawingPair
{
    QTemporaryDir dir;
    QString file1, file2, empty, broken;

    DrawingPair()
    {
        const QByteArray white = G(62, 7);
        file1 = write("a.dxf",
                      dxfEntities(line(0, 0, 10, 0, white) + line(0, 5, 10, 5, white) + circle(20, 20, 2)));
        file2 = write("b.dxf",
                      dxfEntities(line(0, 0, 10, 0, white) + line(0, 20, 10, 20, white) + circle(20, 20, 3)));
        empty = write("empty.dxf", dxfEntities(QByteArray()));
        broken = write("broken.dxf", QByteArray("not a drawing at all\n"));
    }

    QString write(const QString& name, const QByteArray& data)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return path;
    }
};

// The shown colour of every model-space entity, keyed by its extents "x0,y0-x1,y1".
inline QMap<QString, uint32_t> coloursOf(const caddb::OdDbDatabasePtr& db)
{
    QMap<QString, uint32_t> out;
    if (!db)
        return out;
    caddb::OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (caddb::OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        caddb::OdDbEntityPtr e = it->entity();
        caddb::OdGeExtents3d ext;
        e->getGeomExtents(ext);
        out.insert(QStringLiteral("%1,%2-%3,%4")
                       .arg(ext.minPoint().x)
                       .arg(ext.minPoint().y)
                       .arg(ext.maxPoint().x)
                       .arg(ext.maxPoint().y),
                   e->color().rgb());
    }
    return out;
}

// The process's compare log in a folder of its own, with its panel registered as the compare host does it.
// Made after the application object; whatever uses the panel goes first.
struct CompareLogSandbox
{
    QTemporaryDir dir;
    std::unique_ptr<HDCompareLogWidget> widget;

    CompareLogSandbox()
    {
        HDDataFolder::setPath(dir.filePath("data"));
        HDCompareLogTreeNavigator::delInstance();
        HDCompareLogTreeNavigator::setWarningHandler([](const QString&) {});
        widget =
            std::make_unique<HDCompareLogWidget>(QList<VNLFrameInfo>(), nullptr, VNLAbstractNavigator::Left);
        HDCompareLogTreeNavigator::getInstance()->setLogWidget(widget.get());
        widget->rebuild();
    }
    ~CompareLogSandbox()
    {
        widget.reset();
        HDCompareLogTreeNavigator::delInstance();
        HDCompareLogTreeNavigator::setWarningHandler(nullptr);
    }
    QString dataFile() const { return dir.filePath("data/data.xml"); }
};

// Pixels close to a colour (lines are drawn smoothed).
inline int pixelsNear(const QImage& image, uint32_t rgb)
{
    const QColor want(QRgb(rgb | 0xFF000000u));
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - want.red()) < 30 && std::abs(c.green() - want.green()) < 30 &&
                std::abs(c.blue() - want.blue()) < 30)
                ++n;
        }
    return n;
}

} // namespace tcadtest
