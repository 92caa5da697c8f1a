// What the build puts beside the program for it to read: the help document that Help opens and the
// default desktop's settings.
#include "ContravaTestEnv.h"
#include "VNLPdfDocument.h"
#include "VNLPdfTextPage.h"
#include "viewers/PDFViewer.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString builtProgramFolder()
{
    const QString program = ContravaTestEnv::programFile();
    return program.isEmpty() ? QString() : QFileInfo(program).absolutePath() + QStringLiteral("/");
}

} // namespace

// A guide of some pages on this program: opening drawings, comparing, the difference list, check marks and
// the compare log.
TEST(ShippedFiles, HelpDocumentIsAGuideToTheProgram)
{
    const QString folder = builtProgramFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "the program is not built";
    const QString help = folder + QStringLiteral("HELP.pdf");
    ASSERT_TRUE(QFileInfo(help).isFile()) << help.toStdString();
    PDFViewer engine; // holds the PDF engine while the document is read
    const QByteArray bytes = ContravaTestEnv::readFile(help);
    const VNLPdfDocument document = VNLPdfDocument::openMemory(help, bytes);
    ASSERT_FALSE(document.isEmpty());
    EXPECT_GE(document.pageCount(), 2);
    QStringList words;
    for (const VNLPdfTextPage& page : document.textPages(0, document.pageCount()))
        for (const VNLPdfText& word : page.words)
            words << word.text;
    const QString text = words.join(QLatin1Char(' '));
    for (const char* topic : {"Contrava User Guide", "Opening drawings", "Comparing two drawings",
                              "difference list", "Check marks", "compare log"})
        EXPECT_TRUE(text.contains(QLatin1String(topic), Qt::CaseInsensitive)) << topic;
    // As the program works: the compare window compares when the user presses Compare, and there is no
    // list of recent files to open a drawing from.
    EXPECT_TRUE(text.contains(QLatin1String("Press Compare to compare them"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("recent files"), Qt::CaseInsensitive));
}

// Well-formed documents, so that a first start copies and reads them without a warning.
TEST(ShippedFiles, DefaultDesktopSettingsAreWellFormed)
{
    const QString folder = builtProgramFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "the program is not built";
    for (const char* name : {"WMTSetting", "ColorSetting"}) {
        const QString file =
            folder + QStringLiteral("Desktop/DefaultDesktop/%1.xml").arg(QLatin1String(name));
        QDomDocument document;
        QString error;
        EXPECT_TRUE(document.setContent(ContravaTestEnv::readFile(file), &error))
            << file.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(document.documentElement().tagName(), QLatin1String(name));
    }
}
