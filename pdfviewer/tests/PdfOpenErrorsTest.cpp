/*
 * Opens good, locked, damaged and missing documents and checks the handle together with the last
 * error. The tests fix the codes: 0 after a successful open, 2 for a file that isn't there, 3 for
 * data that is no PDF, 4 for a password that doesn't fit. A failed open returns null, so there is
 * nothing to close; a handle from a successful one is closed by the test.
 */
#include "PdfCoreAccess.h"
#include "TestPdfs.h"
#include "VNLPdfCore.h"
#include "VNLPdfDocument.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

void* open(const QByteArray& bytes, const QString& password = QString())
{
    return core()->fPDFLoadMemDocument(bytes.constData(), bytes.size(), password);
}

// Permission bit for printing.
constexpr unsigned long PrintBit = 1u << 2;

} // namespace

TEST(PdfOpenErrors, UserPasswordIsNeededAndChecked)
{
    const QByteArray bytes = testpdf::makeEncryptedPdf("letmein", "owner", -1);
    struct Row
    {
        const char* password;
        bool opens;
        long error;
    };
    // The refused passwords come first, so the 0 expected afterwards also shows that a successful
    // open clears the earlier error. Either password opens the document.
    for (const Row& row :
         {Row{"", false, 4}, Row{"wrong", false, 4}, Row{"letmein", true, 0}, Row{"owner", true, 0}}) {
        void* doc = open(bytes, QString::fromLatin1(row.password));
        EXPECT_EQ(doc != nullptr, row.opens) << row.password;
        EXPECT_EQ(core()->fPDFGetLastError(), row.error) << row.password;
        if (doc) {
            EXPECT_EQ(core()->fPDFGetPageCount(doc), 1);
            core()->fPDFCloseDocument(doc);
        }
    }
}

TEST(PdfOpenErrors, PermissionsAreThePValueOnlyWhenEncrypted)
{
    // Clears just the print bit: ~4 is -5, or 0xFFFFFFFB in 32 bits.
    const int noPrint = ~int(PrintBit);
    void* locked = open(testpdf::makeEncryptedPdf("", "owner", noPrint));
    ASSERT_NE(locked, nullptr) << "an empty user password opens without one";
    EXPECT_EQ(core()->fPDFGetLastError(), 0);
    const unsigned long p = core()->fPDFGetPermissions(locked);
    // All bits set is the answer for a document without encryption, so a locked one must give
    // something else.
    EXPECT_NE(p, 0xFFFFFFFFul);
    EXPECT_EQ(p & PrintBit, 0u);
    core()->fPDFCloseDocument(locked);

    void* plain = open(testpdf::makePdf({testpdf::textPage("plain")}));
    EXPECT_EQ(core()->fPDFGetPermissions(plain), 0xFFFFFFFFul);
    core()->fPDFCloseDocument(plain);
}

TEST(PdfOpenErrors, NotAPdfIsAFormatError)
{
    struct Row
    {
        const char* what;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("This is a plain text file, not a drawing.\n").repeated(20)},
        {"header only", QByteArray("%PDF-1.7\n%%EOF\n")},
        {"binary", QByteArray(4096, '\xA5')},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(open(row.bytes), nullptr) << row.what;
        EXPECT_EQ(core()->fPDFGetLastError(), 3) << row.what;
    }
    // A null pointer with a length of 100 must be refused without reading from it.
    EXPECT_EQ(core()->fPDFLoadMemDocument(nullptr, 100, QString()), nullptr);
    EXPECT_EQ(core()->fPDFGetLastError(), 3);
}

TEST(PdfOpenErrors, MissingFileIsAFileError)
{
    // The directory is new and empty, so the first path cannot exist by chance.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("absent.pdf"));
    EXPECT_EQ(core()->fPDFLoadDocument(path.constData(), nullptr), nullptr);
    EXPECT_EQ(core()->fPDFGetLastError(), 2);

    const QByteArray present = QFile::encodeName(dir.filePath("present.pdf"));
    QFile file(QFile::decodeName(present));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testpdf::makePdf({testpdf::textPage("on disk")}));
    // Closing flushes the data; the core opens the file by its path and would otherwise find it
    // incomplete.
    file.close();
    void* doc = core()->fPDFLoadDocument(present.constData(), nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(core()->fPDFGetLastError(), 0);
    EXPECT_EQ(core()->fPDFGetPageCount(doc), 1);
    core()->fPDFCloseDocument(doc);
}

TEST(PdfOpenErrors, TruncatedPdfOpensWithWhatWasRead)
{
    QList<testpdf::Page> pages;
    for (int i = 0; i < 6; ++i)
        pages.append(testpdf::textPage("page " + QByteArray::number(i)));
    const QByteArray whole = testpdf::makePdf(pages);
    // Cut off the cross-reference table and trailer, and some of the last objects.
    // Cut inside the last content stream (where a broken download usually ends): the cross-reference
    // table, the trailer and the last objects are gone.
    const QByteArray cut = whole.left(whole.lastIndexOf("stream\n") + 20);
    VNLPdfDocument doc = VNLPdfDocument::openMemory("cut.pdf", cut);
    ASSERT_FALSE(doc.isEmpty());
    EXPECT_EQ(core()->fPDFGetLastError(), 0);
    const int count = doc.pageCount();
    // The number of pages recovered is left open, as it depends on which objects survived the cut;
    // one is the least accepted.
    EXPECT_GE(count, 1);
    EXPECT_FALSE(doc.page(0).renderToImage(0.5).isNull());
    for (int i = 0; i < count; ++i) {
        VNLPdfPage page = doc.page(i);
        // Whatever could be read renders; nothing crashes.
        if (!page.isEmpty()) {
            EXPECT_FALSE(page.renderToImage(0.5).isNull());
        }
        // Runs for an empty page too, so its handle also goes to the close call.
        core()->fPDFClosePage(page.handle());
    }
}

TEST(PdfOpenErrors, NonLatin1PasswordIsPassedAsLatin1)
{
    // "Grüße" is Latin-1: the same bytes open the document the owner locked with them.
    const QByteArray latin1 = QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                                "e")
                                  .toLatin1();
    // The password takes 5 bytes in Latin-1 but 7 in UTF-8, so passing it on in UTF-8 would not
    // match the one set here.
    const QByteArray bytes = testpdf::makeEncryptedPdf(latin1.constData(), "owner", -1);
    // The literal is split before the e because a hex escape takes in all the hex digits that
    // follow, and e is one.
    void* doc = open(bytes, QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                              "e"));
    EXPECT_NE(doc, nullptr);
    core()->fPDFCloseDocument(doc);
}
