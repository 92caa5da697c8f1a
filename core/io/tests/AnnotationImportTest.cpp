// Multilines, images and wipeouts reach the drawing model as lines, so the comparison sees a change to them.

#include "DxfFixture.h"

#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Builds DXF text with each group code and value on a line of its own, in list order. The order
// matters because codes repeat, as the two 14/24 pairs of the image's clip corners do.
QByteArray pairs(std::initializer_list<std::pair<int, const char*>> list)
{
    QByteArray out;
    for (const auto& p : list)
        out += QByteArray::number(p.first) + '\n' + p.second + '\n';
    return out;
}

// Imports the layout "Model", counts its line entities and grows box by the box of each. The box
// is not reset, so the caller passes a fresh one. A failed import gives -1, which cannot be
// mistaken for a count.
int lineCount(const QString& path, HarlDiffer::Box2d* box)
{
    GDwgFileImporter importer(path);
    GCadModel model;
    if (!importer.importLayout("Model", &model))
        return -1;
    int lines = 0;
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    while (it->moveNext()) {
        if (it->current()->getType() == EdoLine) {
            ++lines;
            box->MergeBox(it->current()->getBox());
        }
    }
    return lines;
}

TEST(AnnotationImport, ImageFrameAndMultilineElementsBecomeLines)
{
    // Inserted at (2, 3) with pixel vectors of length 0.5 and a size of 100 x 50 pixels, the image
    // spans (2, 3) to (52, 28). The clip corners run from -0.5 to 99.5 and 49.5, which is the full
    // image.
    const QByteArray image = pairs({{0, "IMAGE"}, {8, "0"},     {100, "AcDbRasterImage"},
                                    {10, "2"},    {20, "3"},    {30, "0"},
                                    {11, "0.5"},  {21, "0"},    {31, "0"},
                                    {12, "0"},    {22, "0.5"},  {32, "0"},
                                    {13, "100"},  {23, "50"},   {70, "7"},
                                    {280, "0"},   {71, "1"},    {91, "2"},
                                    {14, "-0.5"}, {24, "-0.5"}, {14, "99.5"},
                                    {24, "49.5"}});
    // Two vertices, (100, 0) and (110, 0), each carry two elements offset by 0.5 and -0.5 along
    // the miter direction (0, 1), which makes lines at y = 0.5 and y = -0.5.
    const QByteArray mline =
        pairs({{0, "MLINE"}, {8, "0"},     {100, "AcDbMline"}, {2, "STANDARD"}, {40, "1"},    {70, "0"},
               {71, "1"},    {72, "2"},    {73, "2"},          {10, "100"},     {20, "0"},    {30, "0"},
               {11, "100"},  {21, "0"},    {31, "0"},          {12, "1"},       {22, "0"},    {32, "0"},
               {13, "0"},    {23, "1"},    {33, "0"},          {74, "1"},       {41, "0.5"},  {75, "0"},
               {74, "1"},    {41, "-0.5"}, {75, "0"},          {11, "110"},     {21, "0"},    {31, "0"},
               {12, "1"},    {22, "0"},    {32, "0"},          {13, "0"},       {23, "1"},    {33, "0"},
               {74, "1"},    {41, "0.5"},  {75, "0"},          {74, "1"},       {41, "-0.5"}, {75, "0"}});
    const QByteArray drawing =
        pairs({{0, "SECTION"}, {2, "ENTITIES"}}) + image + mline + pairs({{0, "ENDSEC"}, {0, "EOF"}});
    QTemporaryDir dir;
    const QString path = dir.filePath("annotations.dxf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(drawing);
    // Closing flushes the buffered bytes, so the importer finds the complete drawing when it opens
    // the path.
    f.close();

    HarlDiffer::Box2d box;
    EXPECT_EQ(lineCount(path, &box), 4 + 2); // the frame's four edges, one line per element
    // The left and top limits come from the image frame, the bottom and right ones from the
    // multiline, so the box shows that both were placed correctly.
    EXPECT_DOUBLE_EQ(box.minx, 2.0);
    EXPECT_DOUBLE_EQ(box.miny, -0.5);
    EXPECT_DOUBLE_EQ(box.maxx, 110.0);
    EXPECT_DOUBLE_EQ(box.maxy, 28.0);
}

} // namespace

// A MESH reaches the model as the edges of its faces; an arc-length and a jogged radius dimension as what
// their blocks draw, as a DIMENSION does.
TEST(AnnotationImport, MeshFacesAndNewerDimensionsReachTheModel)
{
    DxfParts p = newerDimensions();
    // The mesh starts at x = 100 so that the loop below can tell its edges from the dimensions by
    // position.
    p.entities += mesh(100, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath("newer.dxf");
    ASSERT_TRUE(writeDxfFile(path, p));
    GDwgFileImporter importer(path);
    GCadModel model;
    ASSERT_TRUE(importer.importLayout("Model", &model));
    std::map<int, int> kinds;
    // From here on this box hides the function mesh called above.
    HarlDiffer::Box2d mesh;
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    while (it->moveNext()) {
        ++kinds[it->current()->getType()];
        if (it->current()->getBox().minx >= 100)
            mesh.MergeBox(it->current()->getBox());
    }
    EXPECT_EQ(kinds[EdoArc], 1);
    EXPECT_EQ(kinds[EdoText], 1);
    // Three jog lines; four faces of four edges each.
    EXPECT_EQ(kinds[EdoLine], 3 + 16);
    EXPECT_EQ(mesh, HarlDiffer::Box2d(100, 0, 120, 20));
}
