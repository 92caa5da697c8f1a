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
    DxfParts p;
    p.tables = layerTable({layer("OFF", -1)});
    p.blocks = block("B", line(0, 0, 1, 0));
    p.entities = line(0, 0, 100, 0) + G(0, "INSERT") + G(8, "OFF") + G(66, 1) + G(2, "B") + G(10, 5000.0) +
                 G(20, 5000.0) + G(0, "ATTRIB") + G(8, "0") + G(10, 5000.0) + G(20, 5000.0) + G(40, 10.0) +
                 G(1, "42") + G(2, "TAG") + G(70, 0) + G(0, "SEQEND") + G(8, "0");
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("attributes.dxf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dxf(p));
    f.close();
    GCadModel model;
    GDwgFileImporter importer(f.fileName());
    ASSERT_TRUE(importer.importLayout(QString(), &model));
    GSceneService service(false);
    service.setModel(&model);
    EXPECT_EQ(service.getBoundingBox(), Box2d(0, 0, 100, 0));
}
