/*
 * Shows tooltips, table tip boxes and tip dialogs, sends them mouse and hover events and checks
 * where they stand and how they fade. TipHost supplies a window at the screen origin, so positions
 * can be compared with plain numbers; the right-edge case expects a screen 800 pixels wide. A
 * tooltip deletes itself once it has faded, so the tests hold it in a QPointer and use deletedSoon
 * to see it go.
 */
#include "KVXDialogTipBase.h"
#include "KVXTableViewTipBox.h"
#include "KVXTipTitleWidget.h"
#include "KVXToolTip.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {
// The local point is worked out from where the target is now, so a dialog that has moved under the
// mouse gets a fitting event. On release the set of held buttons is empty, since the button is
// already up.
void sendMouse(QWidget* target, QEvent::Type type, const QPoint& global)
{
    const QPoint local = target->mapFromGlobal(global);
    QMouseEvent event(type, local, local, global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A screen-sized host window at the origin, so that its children's geometry is their screen position.
struct TipHost
{
    QWidget window;
    TipHost()
    {
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setGeometry(0, 0, 800, 600);
        window.show();
        // EXPECT and not ASSERT, because a fatal gtest assertion contains a return statement with
        // a value and cannot stand in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QPushButton* target(const QRect& geometry)
    {
        auto* button = new QPushButton(QStringLiteral("target"), &window);
        button->setGeometry(geometry);
        button->show();
        return button;
    }
};

// processEvents called outside a running event loop leaves deferred deletions pending, so they are
// sent by hand before each look at the pointer.
bool deletedSoon(const QPointer<KVXToolTip>& tip, int timeoutMs)
{
    return waitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return tip.isNull();
        },
        timeoutMs);
}
} // namespace

TEST(KVXToolTipTest, PlacementOnThePrimaryScreen)
{
    TipHost host;
    struct Case
    {
        const char* name;
        QRect target;
    };
    // A target at y = 10 leaves no room above, so its tip goes below. One starting at x = 750 has
    // only 50 pixels to the screen edge, so its tip is shifted left. The last is only 10 pixels
    // wide, which tests the arrow.
    const Case cases[] = {{"near the top", QRect(100, 10, 80, 24)},
                          {"right edge", QRect(750, 300, 40, 24)},
                          {"narrow target", QRect(200, 300, 10, 24)}};
    for (const Case& c : cases) {
        QPushButton* target = host.target(c.target);
        QPointer<KVXToolTip> tip =
            KVXToolTip::showToolTip(target, QStringLiteral("A tip about this target"), true, false);
        ASSERT_TRUE(tip) << c.name;
        const QSize size = tip->size();
        const QString name = QString::fromLatin1(c.name);
        if (name == QLatin1String("near the top")) {
            // bottom() is 10 + 24 - 1 = 33, so the tip starts at (100, 33).
            EXPECT_EQ(tip->pos(), QPoint(100, c.target.bottom())) << c.name;
            EXPECT_EQ(tip->param().arrowSide, 3) << c.name;
        } else if (name == QLatin1String("right edge")) {
            // The tip ends exactly at x = 800, and its lower edge lies on the top of the target at
            // y = 300.
            EXPECT_EQ(tip->pos(), QPoint(800 - size.width(), c.target.top() - size.height())) << c.name;
            EXPECT_EQ(tip->param().arrowSide, 0) << c.name;
        } else {
            EXPECT_GT(size.width(), 70) << c.name;
            EXPECT_EQ(tip->pos().x(), 200) << c.name;
            // The middle of this target is only 5 pixels from its left edge, yet the arrow is
            // expected at 20.
            EXPECT_EQ(tip->param().arrowPos, 20) << c.name;
        }
        // These tips do not hide by themselves, so each pass removes its own before the next case.
        delete tip;
        delete target;
    }
}

TEST(KVXToolTipTest, WithoutAutoHideTheTipStaysUntilHidden)
{
    TipHost host;
    QPushButton* target = host.target(QRect(300, 300, 80, 24));
    QPointer<KVXToolTip> tip = KVXToolTip::showToolTip(target, QStringLiteral("stays"), true, false, 20);
    // Far longer than the 20 passed above; with the flag before it set to false, that value must
    // not start a fade.
    spin(200);
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(tip->isFading());
    tip->hideTooltip();
    EXPECT_TRUE(tip->isFading());
    EXPECT_TRUE(deletedSoon(tip, 30000));
}

TEST(KVXToolTipTest, HoverRestoresAFadingTipAndLeavingFadesItOut)
{
    TipHost host;
    QPushButton* target = host.target(QRect(300, 300, 80, 24));
    QPointer<KVXToolTip> tip = KVXToolTip::showToolTip(target, QStringLiteral("fades"), true, true, 10);
    // Waiting for less than 0.9 makes sure that the fade is really under way before the mouse
    // enters.
    ASSERT_TRUE(waitFor([&] { return tip && tip->isFading() && tip->opacity() < 0.9; }));

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(tip, &enter);
    EXPECT_DOUBLE_EQ(tip->opacity(), 1.0);
    // A fade or timer that was still running would lower the opacity within this time, or delete
    // the tip.
    spin(200);
    ASSERT_TRUE(tip);
    EXPECT_DOUBLE_EQ(tip->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(tip->windowOpacity(), 1.0);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tip, &leave);
    // Seeing a value below 1.0 first proves that the tip fades and is not removed at a stroke.
    EXPECT_TRUE(waitFor([&] { return tip && tip->opacity() < 1.0; }));
    EXPECT_TRUE(deletedSoon(tip, 30000));
}

TEST(KVXToolTipTest, ContentTipShowsTheCallersWidget)
{
    TipHost host;
    QPushButton* target = host.target(QRect(300, 300, 80, 24));
    // Created without a parent: the tip must adopt it, so that deleting the tip frees the label as
    // well.
    auto* content = new QLabel(QStringLiteral("content"));
    QPointer<KVXToolTip> tip = KVXToolTip::showToolTip(target, content, true, false);
    EXPECT_EQ(content->parentWidget(), tip.data());
    EXPECT_EQ(tip->parentWidget(), target);
    EXPECT_EQ(int(tip->windowFlags()), 0x80B);
    delete tip;
}

TEST(KVXTableViewTipBoxTest, TwoLongWordsBreakIntoTwoLines)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    QString word;
    // The word grows until it is at least 160 pixels wide, so the line break does not depend on
    // the font that is really installed.
    while (metrics.boundingRect(word).width() < 160)
        word += QLatin1Char('W');
    const QString text = word + QLatin1Char(' ') + word;
    const int lineHeight = metrics.boundingRect(text).height();

    KVXTableViewTipBox box(text);
    // Two lines plus 30 percent, cut to a whole number and at least 16. A line height of 14 gives
    // 28 * 1.3 = 36.4, so 36; a line height of 6 gives 15, so 16 is used.
    const int expected = std::max(int(float(lineHeight * 2) * 1.3f), 16);
    EXPECT_EQ(box.textLabel()->height(), expected);
    EXPECT_EQ(box.iconLabel()->size(), QSize(16, expected));
    EXPECT_TRUE(box.textLabel()->text().contains(word + QStringLiteral("&nbsp;<br>") + word));
    EXPECT_EQ(box.textLabel()->objectName(), QStringLiteral("initTableViewTipBox"));
}

TEST(KVXTableViewTipBoxTest, MarkupInTheMessageShowsLiterally)
{
    for (const QString& message : {QStringLiteral("a<b"), QStringLiteral("R&D <plan>")}) {
        KVXTableViewTipBox box(message);
        // Renders the label's rich text as Qt would, to compare what a reader sees and not the
        // escaped source. Non-breaking spaces become ordinary ones and padding at the ends is
        // trimmed before the comparison.
        QTextDocument doc;
        doc.setHtml(box.textLabel()->text());
        EXPECT_EQ(doc.toPlainText().replace(QChar(0xA0), QLatin1Char(' ')).trimmed(), message);
    }
}

TEST(KVXDialogTipBaseTest, ShadowOnlyWithAParentObject)
{
    KVXDialogTipBase plain(nullptr);
    EXPECT_FALSE(plain.hasShadow());
    EXPECT_EQ(int(plain.windowFlags()), 0x803);
    // Declared before the dialog, so it is destroyed after it.
    QObject owner;
    KVXDialogTipBase shadowed(&owner);
    EXPECT_TRUE(shadowed.hasShadow());
    EXPECT_EQ(shadowed.titleWidget()->height(), 80);
}

TEST(KVXDialogTipBaseTest, DraggingTheTitleMovesTheDialog)
{
    KVXDialogTipBase dialog(nullptr);
    dialog.setTipTitleText(QStringLiteral("Tip"));
    dialog.resize(300, 200);
    dialog.move(100, 100);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLabel* label = dialog.titleWidget()->titleLabel();
    const QPoint start = dialog.pos();
    // Taken once in screen coordinates. The later points are offsets from it, because the label
    // itself moves with the dialog.
    const QPoint grip = label->mapToGlobal(QPoint(10, 10));
    sendMouse(label, QEvent::MouseButtonPress, grip);
    sendMouse(label, QEvent::MouseMove, grip + QPoint(30, 20));
    EXPECT_EQ(dialog.pos(), start + QPoint(30, 20));
    sendMouse(label, QEvent::MouseButtonRelease, grip + QPoint(30, 20));
    // The button is up again, so this move of (60, 60) must leave the dialog where the drag ended.
    sendMouse(label, QEvent::MouseMove, grip + QPoint(60, 60));
    EXPECT_EQ(dialog.pos(), start + QPoint(30, 20));

    QPushButton* close = dialog.titleWidget()->closeButton();
    // The button sits flush with the right end: in a title 300 pixels wide it starts at x = 271.
    EXPECT_EQ(close->geometry(), QRect(dialog.titleWidget()->width() - 29, 0, 29, 22));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}
