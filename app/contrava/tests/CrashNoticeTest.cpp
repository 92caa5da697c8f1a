/*
 * Checks the crash notice with an empty and then a filled report path, following the box from a
 * call that returns while it is still open to its deletion after OK.
 */
#include "ContravaCrashNotice.h"
#include "ContravaTestEnv.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// The start after a crash names the report over the window and goes on while the user reads it.
TEST(CrashNotice, SaysWhereTheReportIsWithoutHoldingTheStart)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    EXPECT_EQ(ContravaCrashNotice::show(&window, QString()), nullptr);
    EXPECT_TRUE(window.findChildren<QMessageBox*>().isEmpty());

    const QString report = ContravaTestEnv::home() + QStringLiteral("/data/Harlo/Contrava/hdf_error_log.dmp");
    // The QPointer turns null when the box is destroyed, which the last check relies on; a plain
    // pointer would dangle.
    QPointer<QMessageBox> box = ContravaCrashNotice::show(&window, report);
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->parentWidget(), &window);
    EXPECT_TRUE(box->text().contains(report)) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QStringLiteral("crash report"))) << box->text().toStdString();
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    ok->click();
    // Runs the event loop for up to 30 seconds, so a deletion deferred past the click still
    // counts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 30000));
}
