/*
 * Tests the viewer's outline tree against small PDFs built in memory, so titles and target pages
 * are known exactly. The tests write such a file, open it in the viewer and watch its signals, its
 * bookmark list and the tree's model and current row. The tree view has to be requested before a
 * document is opened, as bookmarks are not read until then. Pages are 0-based in the entries and
 * 1-based in the viewer.
 */
#include "../TestPdfs.h"
#include "VNLPdfBookMark.h"
#include "ViewerFixture.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

struct Entry
{
    // Goes unescaped between parentheses into the PDF, so it must hold no backslash or unbalanced
    // parenthesis.
    QByteArray title;
    int page; // -1: no destination
};

// A PDF of pageCount empty pages with a flat outline; the cross-reference offsets are exact.
QByteArray outlinePdf(int pageCount, const QList<Entry>& entries)
{
    // Object order is catalog, page tree, pages, outline root, entries. With 10 pages the pages
    // are objects 3 to 12, the root is 13 and the first entry 14. At least one entry is needed,
    // since /First and /Last name real objects.
    QList<QByteArray> objects; // object n + 1
    const int firstPage = 3, outlinesObj = firstPage + pageCount, firstEntry = outlinesObj + 1;
    const int n = entries.size();
    objects << QByteArray("<< /Type /Catalog /Pages 2 0 R /Outlines ") + QByteArray::number(outlinesObj) +
                   " 0 R >>";
    QByteArray kids;
    for (int i = 0; i < pageCount; ++i)
        kids += QByteArray::number(firstPage + i) + " 0 R ";
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pageCount) + " >>";
    for (int i = 0; i < pageCount; ++i)
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] >>";
    objects << "<< /Type /Outlines /First " + QByteArray::number(firstEntry) + " 0 R /Last " +
                   QByteArray::number(firstEntry + n - 1) + " 0 R /Count " + QByteArray::number(n) + " >>";
    for (int i = 0; i < n; ++i) {
        QByteArray e =
            "<< /Title (" + entries[i].title + ") /Parent " + QByteArray::number(outlinesObj) + " 0 R";
        // Siblings form a doubly linked list, so the first entry has no /Prev and the last no
        // /Next.
        if (i > 0)
            e += " /Prev " + QByteArray::number(firstEntry + i - 1) + " 0 R";
        if (i < n - 1)
            e += " /Next " + QByteArray::number(firstEntry + i + 1) + " 0 R";
        // An entry for page index 4 points to object 3 + 4 = 7; a page of -1 leaves an entry with
        // a title alone.
        if (entries[i].page >= 0)
            e += " /Dest [" + QByteArray::number(firstPage + entries[i].page) + " 0 R /Fit]";
        objects << e + " >>";
    }
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The offset must be taken before the object is appended; the first is 9, the length of
        // the header line.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = pdf.size();
    // The count includes the free object 0, hence the plus one. Each row must be exactly 20 bytes
    // long, which the space before the line feed completes.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int off : offsets)
        pdf += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QModelIndex rowOf(QTreeView* view, int row)
{
    return view->model()->index(row, 0);
}

} // namespace

using ViewerOutline = ViewerFixture;

TEST_F(ViewerOutline, EqualTitlesEachOpenTheirOwnPage)
{
    const QString path = write(
        "outline.pdf",
        outlinePdf(10, {{"Same", 1}, {"Same", 3}, {"Plan", 0}, {"Detail", 4}, {"Last", 9}, {"Web", -1}}));
    QTreeView* view = viewer->bookmarkTreeView();
    // The spy must exist before the file is opened, or the signal would be missed.
    QSignalSpy loaded(viewer.get(), &VNLPdfViewer::bookmarkLoaded);
    ASSERT_EQ(viewer->open(path), 0);
    EXPECT_EQ(loaded.count(), 1);
    ASSERT_EQ(viewer->getBookMarks().size(), 6);
    EXPECT_EQ(viewer->getBookMarks().first()->title(), QStringLiteral("Same")); // no trailing NUL
    ASSERT_EQ(view->model()->rowCount(), 6);
    QSignalSpy shown(viewer.get(), &VNLPdfViewer::afterGotoPageSignal);
    // The first two rows share a title but lead to pages 2 and 4, so a lookup by title would fail
    // on one of them.
    const struct
    {
        int row;
        int page; // 1-based; 0: nothing shown
    } clicks[] = {{0, 2}, {1, 4}, {2, 1}, {5, 0}};
    for (const auto& c : clicks) {
        shown.clear();
        // Emitting the view's own signal stands in for a real click and needs no visible window.
        emit view->clicked(rowOf(view, c.row));
        if (c.page == 0) {
            EXPECT_EQ(shown.count(), 0);
        } else {
            ASSERT_EQ(shown.count(), 1) << c.row;
            EXPECT_EQ(viewer->currPageNo(), c.page) << c.row;
        }
    }
    // Page 7 is index 6, and the nearest entry at or before it wins, whatever the order of the
    // rows.
    viewer->showPage(7); // entries at page indexes 0, 1, 3, 4 and 9: the one at 4
    EXPECT_EQ(view->currentIndex(), rowOf(view, 3));
    viewer->showPage(10);
    EXPECT_EQ(view->currentIndex(), rowOf(view, 4));
}

TEST_F(ViewerOutline, NoOutlineNoSignalAndNothingBeforeTheTreeIsAsked)
{
    const QString withOutline = write("o.pdf", outlinePdf(2, {{"One", 0}}));
    ASSERT_EQ(viewer->open(withOutline), 0);
    EXPECT_TRUE(viewer->getBookMarks().isEmpty()); // no tree asked for yet
    // With the tree now in use, the empty results below come from the missing outline and not from
    // an unused tree.
    QTreeView* view = viewer->bookmarkTreeView();
    QSignalSpy loaded(viewer.get(), &VNLPdfViewer::bookmarkLoaded);
    const QString plain = write("plain.pdf", testpdf::makePdf({testpdf::textPage("x")}));
    ASSERT_EQ(viewer->open(plain), 0);
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_TRUE(viewer->getBookMarks().isEmpty());
    EXPECT_EQ(view->model()->rowCount(), 0);
}

// Zooming the continuous layout leaves the outline as it was: the same bookmarks, the same tree, the same
// entry current.
TEST_F(ViewerOutline, ZoomInTheContinuousLayoutKeepsTheOutline)
{
    const QString path = write("outline.pdf", outlinePdf(3, {{"Plan", 0}, {"Detail", 2}}));
    QTreeView* view = viewer->bookmarkTreeView();
    showAll(path);
    // Comparing lists of pointers checks the bookmark objects themselves; a reloaded outline with
    // the same titles would not count as equal.
    const QList<VNLPdfBookMark*> marks = viewer->getBookMarks();
    ASSERT_EQ(marks.size(), 2);
    // The current row is set by hand, so a rebuilt tree would lose it.
    view->setCurrentIndex(rowOf(view, 1));
    QSignalSpy loaded(viewer.get(), &VNLPdfViewer::bookmarkLoaded);
    viewer->zoomTo(150);
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(viewer->getBookMarks(), marks);
    EXPECT_EQ(view->currentIndex(), rowOf(view, 1));
}
