/*
 * Checks that one open document gives the same images and words when several threads use it at
 * once as it gives to a single thread. The test renders the pages and reads their words alone
 * first, and keeps these results as references. Two threads then render while a third reads words,
 * each comparing what it gets with the references. The threads only read the references and report
 * through one atomic counter, which is checked after the joins.
 */
#include "TestPdfs.h"
#include "TestSupport.h"
#include "VNLPdfCore.h"
#include "VNLPdfDocument.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

QByteArray busyPdf()
{
    QList<testpdf::Page> pages;
    for (int i = 0; i < 4; ++i) {
        testpdf::Page page;
        for (int line = 0; line < 30; ++line) {
            page.content += "BT /F1 10 Tf 40 " + QByteArray::number(800 - line * 25) + " Td (line " +
                            QByteArray::number(line) + " of page " + QByteArray::number(i) +
                            " with words) Tj ET ";
            page.content += "40 " + QByteArray::number(795 - line * 25) + " m 550 " +
                            QByteArray::number(780 - line * 25) + " l S ";
        }
        pages.append(page);
    }
    return testpdf::makePdf(pages);
}

} // namespace

TEST(PdfThreads, TwoRenderersAndAWordReaderShareOneDocument)
{
    const QString corpus = testsupport::corpusPdf("qcad_drawcsv_doc_3pages.pdf");
    const QByteArray bytes = corpus.isEmpty() ? busyPdf() : testsupport::readFile(corpus);
    const VNLPdfDocument doc = VNLPdfDocument::openMemory("shared.pdf", bytes);
    ASSERT_FALSE(doc.isEmpty());
    const int pages = doc.pageCount();
    // With fewer than two pages both renderers would work on the same page all the time.
    ASSERT_GE(pages, 2);

    // References rendered alone, before the threads start.
    QList<QImage> expected;
    for (int i = 0; i < pages; ++i) {
        VNLPdfPage page = doc.page(i);
        expected << page.renderToImage(0.75);
        VNLPdfCore::getInstance()->fPDFClosePage(page.handle());
    }
    const QList<VNLPdfTextPage> expectedWords = doc.textPages(0, 0);

    std::atomic<int> mismatches{0};
    auto render = [&](int first) {
        for (int round = 0; round < 3; ++round) {
            for (int k = 0; k < pages; ++k) {
                // Rotates the page order by the start page: with three pages, first = 1 gives 1,
                // 2, 0 while first = 0 gives 0, 1, 2.
                const int i = (first + k) % pages;
                VNLPdfPage page = doc.page(i);
                if (page.renderToImage(0.75) != expected[i])
                    ++mismatches;
                VNLPdfCore::getInstance()->fPDFClosePage(page.handle());
            }
        }
    };
    auto readWords = [&] {
        for (int round = 0; round < 3; ++round) {
            const QList<VNLPdfTextPage> words = doc.textPages(0, 0);
            if (words.size() != expectedWords.size())
                ++mismatches;
            // Bounded by both sizes, since a wrong page count is only counted above and the loop
            // still runs.
            for (int i = 0; i < words.size() && i < expectedWords.size(); ++i) {
                if (words[i].words.size() != expectedWords[i].words.size())
                    ++mismatches;
            }
        }
    };
    std::thread a(render, 0), b(render, 1), c(readWords);
    // The lambdas hold references to locals of this test, so the threads must end before it
    // returns.
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(mismatches.load(), 0);
}
