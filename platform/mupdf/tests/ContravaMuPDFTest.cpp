/*
 * Checks the version and that a thread keeps one context of its own, able to run MuPDF calls.
 */
#include "ContravaMuPDF.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

TEST(ContravaMuPDF, VersionIsTheHeadersVersion)
{
    EXPECT_STREQ(contrava::mupdf::version(), FZ_VERSION);
    EXPECT_EQ(FZ_VERSION_MAJOR, 1);
    EXPECT_GE(FZ_VERSION_MINOR, 21);
}

TEST(ContravaMuPDF, EachThreadHasItsOwnWorkingContext)
{
    fz_context* mine = contrava::mupdf::threadContext();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine, contrava::mupdf::threadContext());
    fz_context* other = nullptr;
    // Starts at -1 and becomes -2 on a MuPDF error, so 0 shows that the empty document was really
    // counted.
    int pages = -1;
    std::thread worker([&] {
        other = contrava::mupdf::threadContext();
        fz_context* ctx = other;
        pdf_document* doc = nullptr;
        fz_try(ctx)
        {
            doc = pdf_create_document(ctx);
            pages = pdf_count_pages(ctx, doc);
        }
        fz_always(ctx) pdf_drop_document(ctx, doc);
        fz_catch(ctx) pages = -2;
    });
    worker.join();
    EXPECT_NE(other, nullptr);
    // The worker's context is already dropped here; only the pointer values are compared.
    EXPECT_NE(other, mine);
    EXPECT_EQ(pages, 0);
}
