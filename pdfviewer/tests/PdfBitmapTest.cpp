/*
 * Checks the core's bitmap calls: which sizes and formats can be created, how a fill is clipped,
 * what a page render leaves in the pixels, and which thread sees an error. The bitmap tests work
 * on the raw buffer, stepping from row to row by the stride the core reports rather than by width.
 * A bitmap belongs to the test that created it and is destroyed there; the page is closed before
 * its document.
 */
#include "PdfCoreAccess.h"
#include "TestPdfs.h"
#include "VNLPdfCore.h"

#include <gtest/gtest.h>

#include <QImage>

#include <thread>

TEST(PdfBitmap, CreationChecksFormatSizeAndStride)
{
    struct Row
    {
        int width, height, format, stride;
        bool made;
        int expectedStride;
    };
    // Stride 0 lets the core choose, rounding rows up to 4 bytes: ten pixels take 10 bytes in
    // format 1, so 12, and 30 in format 2, so 32. A given stride is kept if a row fits: 64 passes,
    // 39 is short of the 40 needed.
    const Row rows[] = {
        {10, 5, 1, 0, true, 12},          {10, 5, 2, 0, true, 32},  {10, 5, 3, 0, true, 40},
        {10, 5, 4, 64, true, 64},         {10, 5, 4, 39, false, 0}, {10, 5, 0, 0, false, 0},
        {10, 5, 5, 0, false, 0},          {0, 5, 4, 0, false, 0},   {10, -1, 4, 0, false, 0},
        {100000, 100000, 4, 0, false, 0},
    };
    for (const Row& row : rows) {
        void* bitmap = core()->fPDFBitmapCreateEx(row.width, row.height, row.format, nullptr, row.stride);
        EXPECT_EQ(bitmap != nullptr, row.made) << row.width << "x" << row.height << " format " << row.format;
        if (bitmap) {
            EXPECT_EQ(core()->fFPDFBitmapGetWidth(bitmap), row.width);
            EXPECT_EQ(core()->fFPDFBitmapGetHeight(bitmap), row.height);
            EXPECT_EQ(core()->fFPDFBitmapGetStride(bitmap), row.expectedStride);
            EXPECT_NE(core()->fFPDFBitmapGetBuffer(bitmap), nullptr);
        }
        // The refused rows arrive here with a null bitmap, so the call has to accept one.
        core()->fPDFBitmapDestroy(bitmap);
    }
}

TEST(PdfBitmap, FillRectIsClippedToTheBitmap)
{
    void* bitmap = core()->fPDFBitmapCreate(4, 3, 1);
    ASSERT_NE(bitmap, nullptr);
    // Columns -2 to 1 and rows 1 to 10 are asked for; only columns 0 and 1 of rows 1 and 2 lie
    // inside. The colour is stored lowest byte first: 33, 22, 11, 80.
    core()->fPDFBitmapFillRect(bitmap, -2, 1, 4, 10, 0x80112233);
    const auto* pixels = static_cast<const uchar*>(core()->fFPDFBitmapGetBuffer(bitmap));
    const int stride = core()->fFPDFBitmapGetStride(bitmap);
    const uchar filled[4] = {0x33, 0x22, 0x11, 0x80};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inside = y >= 1 && x < 2;
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(pixels[y * stride + x * 4 + c], inside ? filled[c] : 0) << x << "," << y;
        }
    }
    core()->fPDFBitmapDestroy(bitmap);
}

TEST(PdfBitmap, RendersIntoEveryLayout)
{
    const QByteArray bytes = testpdf::makePdf({testpdf::textPage("MMMM", 0, 10)});
    void* doc = core()->fPDFLoadMemDocument(bytes.constData(), bytes.size(), QString());
    void* page = core()->fPDFLoadPage(doc, 0);
    ASSERT_NE(page, nullptr);
    for (int format : {1, 2, 3, 4}) {
        void* bitmap = core()->fPDFBitmapCreateEx(300, 421, format, nullptr, 0);
        core()->fPDFBitmapFillRect(bitmap, 0, 0, 300, 421, 0xFFFFFFFF);
        core()->fPDFRenderPageBitmap(bitmap, page, 0, 0, 300, 421, 0, 0, 300, 421, 300, 421, 0, 1);
        const auto* pixels = static_cast<const uchar*>(core()->fFPDFBitmapGetBuffer(bitmap));
        const int stride = core()->fFPDFBitmapGetStride(bitmap);
        // The text at the bottom left is dark; the top right stays white.
        int darkest = 255;
        // Looks at the first byte of each pixel, which is enough because dark text lowers all the
        // colour channels.
        for (int y = 400; y < 418; ++y)
            for (int x = 0; x < 40; ++x)
                darkest = qMin(darkest, int(pixels[y * stride + x * (format == 1   ? 1
                                                                     : format == 2 ? 3
                                                                                   : 4)]));
        EXPECT_LT(darkest, 128) << "format " << format;
        EXPECT_EQ(pixels[0], 255) << "format " << format;
        // Only the four-byte formats have a fourth byte; the white fill and the render must leave
        // it at 255.
        if (format >= 3) {
            EXPECT_EQ(pixels[410 * stride + 3], 255) << "opaque, format " << format;
        }
        core()->fPDFBitmapDestroy(bitmap);
    }
    core()->fPDFClosePage(page);
    core()->fPDFCloseDocument(doc);
}

TEST(PdfBitmap, LastErrorIsKeptPerThread)
{
    EXPECT_EQ(core()->fPDFLoadMemDocument("no pdf", 6, QString()), nullptr);
    EXPECT_EQ(core()->fPDFGetLastError(), 3);
    // Starts at -1 so that the 0 below can only come from the other thread.
    long other = -1;
    std::thread([&] { other = core()->fPDFGetLastError(); }).join();
    EXPECT_EQ(other, 0);
}
