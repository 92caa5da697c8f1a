/*
 * Checks how the progress dialog shows counts and how it ends, by cancel, by a click once
 * finished, or by itself a second after onFinish. Counts arrive either directly through
 * onCurrentNum or through a locked queue that the dialog's timer slot empties; a probe subclass
 * reaches that queue and runs the slot on demand, so the count tests need no waiting. The finish
 * tests do run the event loop, because the delayed accept depends on it.
 */
#include "KVXProgressDialog.h"
#include "KVXPushButton.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// Gives the tests access to the dialog's protected widgets, total text and queue without changing
// the dialog; the inherited constructors keep its behaviour as it is.
class ProbeProgress : public KVXProgressDialog
{
public:
    using KVXProgressDialog::KVXProgressDialog;
    QLabel* count() const { return m_countLabel; }
    QLabel* tip() const { return m_tipLabel; }
    QProgressBar* bar() const { return m_progressBar; }
    KVXPushButton* button() const { return m_cancelButton; }
    const QString& totalText() const { return m_totalText; }
    void queue(int n)
    {
        // Takes the same mutex that belongs to the dialog's queue, so the append cannot collide
        // with other users of that lock.
        QMutexLocker lock(&m_queueMutex);
        m_numQueue.append(n);
    }
    // Calls the slot by name, which gets round its access level; the direct connection runs it
    // before tick returns. A renamed slot would fail at run time, not when compiling.
    void tick() { QMetaObject::invokeMethod(this, "onTimer", Qt::DirectConnection); }
};
} // namespace

TEST(KVXProgressDialogTest, CountTextAndTotals)
{
    ProbeProgress dialog(QStringLiteral("comparing"), 100, QStringLiteral("%"));
    EXPECT_EQ(dialog.size(), QSize(400, 220));
    EXPECT_EQ(dialog.bar()->objectName(), QStringLiteral("KVXProgressBar"));
    EXPECT_EQ(dialog.button()->size(), QSize(80, 25));
    EXPECT_EQ(dialog.button()->text(), QStringLiteral("取消"));
    EXPECT_EQ(dialog.count()->geometry(), QRect(173, 38, 100, 25));
    dialog.onCurrentNum(37);
    EXPECT_EQ(dialog.count()->text(), QStringLiteral("37/100 %"));
    EXPECT_EQ(dialog.bar()->value(), 37);

    dialog.setTotalNum(0);
    // Minimum and maximum both 0 put a QProgressBar into its busy state, the right display for an
    // unknown total.
    EXPECT_EQ(dialog.bar()->minimum(), 0);
    EXPECT_EQ(dialog.bar()->maximum(), 0);
    EXPECT_EQ(dialog.totalText(), QStringLiteral("0 %"));

    dialog.setTotalNum(10);
    // The queue is empty, so this tick leaves the old label alone: a new total of 10 shows up only
    // with the next count, as 4/10.
    dialog.tick();
    EXPECT_EQ(dialog.count()->text(), QStringLiteral("37/100 %"));
    dialog.queue(4);
    dialog.tick();
    EXPECT_EQ(dialog.count()->text(), QStringLiteral("4/10 %"));
}

TEST(KVXProgressDialogTest, CancelSignalsOncePerClickAndStaysOpen)
{
    ProbeProgress dialog(QStringLiteral("comparing"), 100, QString());
    dialog.show();
    QSignalSpy spy(&dialog, &KVXProgressDialog::cancelOperartion);
    QTest::mouseClick(dialog.button(), Qt::LeftButton);
    QTest::mouseClick(dialog.button(), Qt::LeftButton);
    // Cancelling only sends the signal; closing the dialog is left to whoever receives it, so a
    // second click signals again.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(dialog.tip()->text(), QStringLiteral("取消"));
    EXPECT_TRUE(dialog.isVisible());
}

TEST(KVXProgressDialogTest, FinishStateSwitchesTheButtonOnceAndAClickAccepts)
{
    ProbeProgress dialog(QStringLiteral("comparing"), 100, QString());
    dialog.show();
    dialog.updateFinishState(true);
    EXPECT_EQ(dialog.button()->text(), QStringLiteral("完成"));
    // A marker text reveals whether the second call writes the caption again; it must not, as the
    // state has not changed.
    dialog.button()->setText(QStringLiteral("marker"));
    dialog.updateFinishState(true);
    EXPECT_EQ(dialog.button()->text(), QStringLiteral("marker"));

    // After finishing, the same button accepts the dialog and must no longer send the cancel
    // signal.
    QSignalSpy cancelled(&dialog, &KVXProgressDialog::cancelOperartion);
    QTest::mouseClick(dialog.button(), Qt::LeftButton);
    EXPECT_EQ(cancelled.count(), 0);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_FALSE(dialog.isVisible());
}

TEST(KVXProgressDialogTest, FinishReturnsAtOnceAndAcceptsASecondLater)
{
    ProbeProgress dialog(QStringLiteral("comparing"), 100, QString());
    dialog.show();
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    // Counts timer ticks to prove that the event loop kept running while the finish was pending.
    int ticks = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
    heartbeat.start(50);

    QElapsedTimer clock;
    clock.start();
    dialog.onFinish();
    // Returned before its second was over: the dialog is still open, nothing accepted yet.
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.button()->text(), QStringLiteral("完成"));
    // A second call during the wait must not lead to a second accept, which the count at the end
    // confirms.
    dialog.onFinish();
    ASSERT_TRUE(waitFor([&] { return accepted.count() > 0; }, 30000));
    // Slightly under the full second, because Qt's default coarse timers may fire a little early.
    EXPECT_GE(clock.elapsed(), 900);
    // The window answered meanwhile (how often depends on the machine's load).
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // Leaves room for a stray second accept to arrive before the count is taken again.
    spin(300);
    EXPECT_EQ(accepted.count(), 1);
}

TEST(KVXProgressDialogTest, ClickWhileFinishIsPendingAcceptsOnce)
{
    ProbeProgress dialog(QStringLiteral("comparing"), 100, QString());
    dialog.show();
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.onFinish();
    QTest::mouseClick(dialog.button(), Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 1);
    // Outlasts the one second delay, so a pending accept that the click had failed to call off
    // would show up in the count.
    spin(1300);
    EXPECT_EQ(accepted.count(), 1);
}
