// References on layers that are off in the compare views: a drawing written here, read by the importer,
// fitted by the scene service.
#include "DxfFixture.h"
#include "SceneTestSupport.h"

#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "scene/GSceneService.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using HarlDiffer::Box2d;

// The attributes on layer 0 of a reference on a layer that is off hide with the reference, as its block's
// own layer-0 entities do: the fit is the shown drawing's.
TEST(HiddenReferenceFitTest, AttributesOnLayerZeroLeaveTheFitWithTheirReference)
{
    scenetest::app();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("attributes.dxf"));
    ASSERT_TRUE(writeDxfFile(path, referenceOffWithAttributeOnLayerZero()));
    GCadModel model;
    GDwgFileImporter importer(path);
    ASSERT_TRUE(importer.importLayout(QString(), &model));
    GSceneService service(false);
    service.setModel(&model);
    EXPECT_EQ(service.getBoundingBox(), Box2d(0, 0, 100, 0));
}

// A reference on a frozen layer is hidden whole in the compare views, whatever layers its block's entities
// lie on, nested in a shown reference too: the fit is the shown drawing's. Its entities are still read (and
// so compared), on the frozen layer, which starts hidden.
TEST(HiddenReferenceFitTest, AReferenceOnAFrozenLayerLeavesTheFitWhole)
{
    scenetest::app();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frozen.dxf"));
    ASSERT_TRUE(writeDxfFile(path, referencesOnAFrozenLayer()));
    GCadModel model;
    GDwgFileImporter importer(path);
    ASSERT_TRUE(importer.importLayout(QString(), &model));
    EXPECT_EQ(model.getEdoCount(), 6) << "two lines shown; three lines and the attribute hidden";
    GSceneService service(false);
    service.setModel(&model);
    EXPECT_EQ(service.getBoundingBox(), Box2d(0, 0, 100, 0));
}
