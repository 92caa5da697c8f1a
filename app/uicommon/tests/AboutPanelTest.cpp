// The about panel's placement, its document dialogs and printing, on the offscreen platform.
#include "ContravaAboutFrame.h"
#include "ContravaCopyrightFrame.h"
#include "UICommonTestApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Gives the region line a text long enough to wrap over several lines.
class LongRegion : public QTranslator
{
public:
    // Matches the context and the source text exactly, so the region line alone changes while the
    // long text is in use.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "ContravaAboutFrame") == 0 && QString::fromUtf8(source) == "注册地区 : ")
            return QStringLiteral("Registered region : a long region name that wraps over more than one "
                                  "line of the region label, and then some more words");
        // A null string means no entry here: Qt then falls back to the source text.
        return QString();
    }
};

// Searches by object name at any depth. A missing widget is recorded as a failure, yet the null
// pointer still goes back to the caller, so a caller that must survive it has to check before use.
QWidget* child(QWidget* parent, const char* name)
{
    QWidget* found = parent->findChild<QWidget*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Renders the widget into a PNG for a person to look at; only the saving is checked, not the
// picture.
void saveGrab(QWidget* widget, const QString& name)
{
    // QPixmap::save creates no folders, so the target folder has to exist first.
    QDir().mkpath(UICOMMON_GRAB_DIR);
    EXPECT_TRUE(widget->grab().save(QStringLiteral(UICOMMON_GRAB_DIR "/%1.png").arg(name)));
}

// Answers the next print dialog, once it is up.
void answerPrintDialog(bool accept)
{
    // Must be armed before the click that opens the dialog: the click returns only once the dialog
    // is closed, and the timer fires inside the dialog's own event loop. If no print dialog is the
    // active modal window after 50 ms, the function arms itself again and so polls until one
    // appears.
    QTimer::singleShot(50, [accept] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            answerPrintDialog(accept);
            return;
        }
        accept ? dialog->accept() : dialog->reject();
    });
}

} // namespace

// Compares a panel with a short region text to one with a wrapped text: whatever lies below the
// region must shift by exactly the extra height, and the vertical line must not move.
TEST(AboutPanel, WidgetsBelowTheRegionMoveWithItsWrappedHeight)
{
    ensureUICommonApp();
    ContravaAboutFrame plain;
    EXPECT_EQ(plain.size(), QSize(1500, 1500));
    QWidget* region = child(&plain, "regionLabel");
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->pos(), QPoint(164, 140));
    EXPECT_EQ(region->width(), 250);
    const int plainHeight = region->height() - 1;
    EXPECT_EQ(child(&plain, "copyrightLabel")->pos(), QPoint(164, 141 + plainHeight));
    // The three buttons start 50 apart and are 35 high, which leaves a gap of 15 between them.
    EXPECT_EQ(child(&plain, "legalNoticeButton")->geometry(), QRect(53, 192 + plainHeight, 230, 35));
    EXPECT_EQ(child(&plain, "otherLicenseButton")->geometry(), QRect(53, 242 + plainHeight, 230, 35));
    EXPECT_EQ(child(&plain, "userLicenseButton")->geometry(), QRect(53, 292 + plainHeight, 230, 35));
    EXPECT_EQ(child(&plain, "line")->geometry(), QRect(450, 143, 20, 706));
    // No picture shipped with the tests: an empty label at its place.
    EXPECT_EQ(child(&plain, "pictureLabel")->geometry(), QRect(52, 83, 0, 0));

    LongRegion translator;
    // Installed while the second panel is built, so that its region text is the long one when the
    // layout is computed, and removed at once so that later panels and tests get the source texts.
    QCoreApplication::installTranslator(&translator);
    ContravaAboutFrame wrapped;
    QCoreApplication::removeTranslator(&translator);
    const int wrappedHeight = child(&wrapped, "regionLabel")->height() - 1;
    // Makes sure the text really wrapped. Without this margin the shift could be 0 and the
    // comparisons below would pass without showing anything.
    EXPECT_GT(wrappedHeight, plainHeight + 10);
    // For heights of 18 and 54 the shift is 36, and each widget below the region must lie 36
    // lower.
    const int shift = wrappedHeight - plainHeight;
    EXPECT_EQ(child(&wrapped, "copyrightLabel")->y(), child(&plain, "copyrightLabel")->y() + shift);
    for (const char* name : {"legalNoticeButton", "otherLicenseButton", "userLicenseButton"})
        EXPECT_EQ(child(&wrapped, name)->y(), child(&plain, name)->y() + shift) << name;
    EXPECT_EQ(child(&wrapped, "line")->y(), 143);
    wrapped.resize(800, 450);
    wrapped.setFixedSize(800, 450);
    wrapped.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&wrapped));
    saveGrab(&wrapped, "about-panel");
}

// Loads each document through the resource path the about panel names and looks for a phrase
// typical of it, so a swapped or empty resource shows up.
TEST(AboutPanel, DocumentsLoadFromTheResources)
{
    ensureUICommonApp();
    const struct
    {
        QString resource;
        const char* expected;
    } cases[] = {
        {ContravaAboutFrame::legalNoticeResource(), "Legal Notice"},
        {ContravaAboutFrame::otherLicenseResource(), "dxflib"},
        {ContravaAboutFrame::userLicenseResource(), "End-User Licence Agreement"},
    };
    // A new dialog for each case, so no text of the document before can satisfy the check.
    for (const auto& c : cases) {
        ContravaCopyrightFrame dialog;
        dialog.initCopyRight(c.resource);
        EXPECT_TRUE(dialog.textView()->toPlainText().contains(c.expected)) << qPrintable(c.resource);
        EXPECT_TRUE(dialog.textView()->isReadOnly());
    }
    // The text is returned by value, so it outlives the dialog, which ends with the lambda.
    const QString licences = [&] {
        ContravaCopyrightFrame dialog;
        dialog.initCopyRight(ContravaAboutFrame::otherLicenseResource());
        return dialog.textView()->toPlainText();
    }();
    for (const char* library :
         {"Qt 5", "MuPDF", "OpenCV", "Crypto++", "libcurl", "QuaZip", "muparser", "log4cplus"})
        EXPECT_TRUE(licences.contains(library)) << library;

    // An unknown resource path must leave the view empty instead of failing.
    ContravaCopyrightFrame missing;
    missing.initCopyRight(":/new/prefix1/Resources/Nothing.html");
    EXPECT_TRUE(missing.textView()->toPlainText().isEmpty());

    ContravaCopyrightFrame shown;
    shown.setFixedSize(506, 414);
    shown.setTitle(QStringLiteral("其他版权声明"));
    shown.initCopyRight(ContravaAboutFrame::otherLicenseResource());
    shown.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
    saveGrab(&shown, "document-dialog");
}

// Runs the print button twice on the same dialog, first cancelled and then accepted, with a PDF
// file in place of a real printer so that the outcome can be read from disk.
TEST(AboutPanel, PrintsOnlyAfterThePrintDialogIsAccepted)
{
    ensureUICommonApp();
    QTemporaryDir folder;
    ContravaCopyrightFrame dialog;
    dialog.initCopyRight(ContravaAboutFrame::legalNoticeResource());
    dialog.show();
    const QString cancelled = folder.filePath("cancelled.pdf");
    // Set on the dialog's own printer before the click, because that is the printer the button
    // prints with.
    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer()->setOutputFileName(cancelled);
    answerPrintDialog(false);
    QTest::mouseClick(static_cast<QPushButton*>(child(&dialog, "printButton")), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(cancelled));

    const QString printed = folder.filePath("printed.pdf");
    // A second file name keeps the two runs apart: a file left by the cancelled one could not pass
    // for this result.
    dialog.printer()->setOutputFileName(printed);
    answerPrintDialog(true);
    QTest::mouseClick(static_cast<QPushButton*>(child(&dialog, "printButton")), Qt::LeftButton);
    QFile file(printed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // PDF files begin with "%PDF" followed by a dash and the version; the first four characters
    // are enough to tell that a document was written.
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));

    QTest::mouseClick(static_cast<QPushButton*>(child(&dialog, "closeButton")), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}
