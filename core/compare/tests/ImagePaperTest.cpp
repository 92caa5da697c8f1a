/*
 * Checks how ImagePaper finds the paper grey of a tiled picture and how it tells ink from that
 * paper. A table of small synthetic pictures feeds one parameterised test, which compares the grey
 * found over all tiles with the expected one. The remaining tests skip pictures: they build an
 * ImagePaper from a known grey and classify single four-byte pixels at the exact limits of the
 * margin and of the band around it.
 */
#include "compare/ImagePaper.h"
#include "raster/QMultiImage.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace {

QImage paperPicture(int w, int h, QRgb colour, QImage::Format format = QImage::Format_ARGB32)
{
    // Filled as ARGB32 first, so the colour is always a plain QRgb; the conversion then turns it
    // into the wanted pixel layout.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image.convertToFormat(format);
}

// The first tile's upper rows painted in another grey.
QImage bandedPicture(int w, int h, QRgb paper, QRgb band, int bandRows)
{
    // Stays ARGB32, where setPixel takes a colour and not a palette index. bandRows must not
    // exceed h.
    QImage image = paperPicture(w, h, paper);
    for (int y = 0; y < bandRows; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, band);
    return image;
}

struct PaperOfCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    // A function, so that the picture is built when its test runs and not while the table is
    // registered.
    std::function<QMultiImage()> picture;
    int grey;
};

// Found by argument-dependent lookup, so it has to stay in the namespace of PaperOfCase.
void PrintTo(const PaperOfCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImagePaperOf : public ::testing::TestWithParam<PaperOfCase>
{
};

TEST_P(ImagePaperOf, IsTheMostCommonGreyOfTheWholePicture)
{
    EXPECT_EQ(ImagePaper::of(GetParam().picture()).grey(), GetParam().grey);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImagePaperOf,
    ::testing::Values(
        PaperOfCase{"NoPixelsIsWhite", [] { return QMultiImage(); }, 255},
        PaperOfCase{"OffWhiteScan",
                    [] {
                        // 40 of 200 rows are black, which leaves 160 rows of 245 as the majority.
                        return QMultiImage::fromImage(
                            bandedPicture(300, 200, qRgb(245, 245, 245), qRgb(0, 0, 0), 40), QSize(300, 200));
                    },
                    245},
        // qGray of (30, 30, 40): (11 * 30 + 16 * 30 + 5 * 40) / 32.
        PaperOfCase{
            "DarkScreenshot",
            [] { return QMultiImage::fromImage(paperPicture(50, 40, qRgb(30, 30, 40)), QSize(50, 40)); }, 31},
        // A tile of dark title block is outweighed by the paper of the others: the paper is the picture's,
        // not each tile's.
        PaperOfCase{"OverAllTiles",
                    [] {
                        // The band fills the first 100 rows: 30000 pixels of 60 against 60000 of
                        // 250.
                        return QMultiImage::fromImage(
                            bandedPicture(300, 300, qRgb(250, 250, 250), qRgb(60, 60, 60), 100),
                            QSize(300, 100));
                    },
                    250},
        PaperOfCase{"IndexedAndRgbTiles",
                    [] {
                        QMultiImage image(1, 2);
                        QImage indexed(40, 40, QImage::Format_Indexed8);
                        indexed.setColorTable({qRgb(240, 240, 240)});
                        // The fill value is a palette index here, and entry 0 is grey 240.
                        indexed.fill(0);
                        image.setTile(0, 0, indexed);
                        // 1200 pixels of grey 10 lose to the 1600 indexed ones.
                        image.setTile(0, 1, paperPicture(30, 40, qRgb(10, 10, 10), QImage::Format_RGB888));
                        return image;
                    },
                    240}),
    [](const ::testing::TestParamInfo<PaperOfCase>& info) { return std::string(info.param.name); });

TEST(ImagePaper, InkStandsApartFromThePaperByMoreThanAnEighth)
{
    const ImagePaper paper(245);
    const auto ink = [&paper](int grey) {
        // With three equal channels the byte order does not matter, and qGray gives back the same
        // grey.
        const uchar pixel[4] = {uchar(grey), uchar(grey), uchar(grey), 255};
        return paper.isInk(pixel);
    };
    EXPECT_FALSE(ink(245));
    EXPECT_FALSE(ink(255));
    // The margin itself still counts as paper: 213 is not ink, 212 is.
    EXPECT_FALSE(ink(245 - ImagePaper::InkMargin));
    EXPECT_TRUE(ink(245 - ImagePaper::InkMargin - 1));
    EXPECT_TRUE(ink(0));
    EXPECT_EQ(ImagePaper::InkMargin, 32);
}

// Within a few steps of the margin a grey is neither sure ink nor sure paper, on either side of the paper.
TEST(ImagePaper, SureInkAndSurePaperLieBeyondTheBandAroundTheMargin)
{
    struct Case
    {
        int paper, grey;
        bool ink, surelyInk, surelyPaper;
    };
    const int m = ImagePaper::InkMargin, band = ImagePaper::InkBand;
    // With d the distance from the paper, sure paper needs d < m - band, ink d > m, and sure ink d
    // > m + band. The rows with paper 30 test greys lighter than the paper.
    for (const Case& c :
         {Case{255, 255 - m + band + 1, false, false, true}, Case{255, 255 - m + band, false, false, false},
          Case{255, 255 - m, false, false, false}, Case{255, 255 - m - 1, true, false, false},
          Case{255, 255 - m - band, true, false, false}, Case{255, 255 - m - band - 1, true, true, false},
          Case{30, 30 + m + band + 1, true, true, false}, Case{30, 30 + m - band, false, false, false},
          Case{30, 30, false, false, true}}) {
        SCOPED_TRACE(::testing::Message() << "paper " << c.paper << ", grey " << c.grey);
        const ImagePaper paper(c.paper);
        const uchar pixel[4] = {uchar(c.grey), uchar(c.grey), uchar(c.grey), 255};
        EXPECT_EQ(paper.isInk(pixel), c.ink);
        EXPECT_EQ(paper.isSurelyInk(pixel), c.surelyInk);
        EXPECT_EQ(paper.isSurelyPaper(pixel), c.surelyPaper);
    }
}

} // namespace
