/*
 * Google Test cases that drive the ribbon tooltip along two paths: through the style's
 * showToolTip, which picks the text for a widget, and through the tip's own calls for reuse,
 * placement and timing. Both paths end in the one current tip returned by
 * HWMRibbonToolTip::instance(), which all tests share. The fixture therefore closes that tip and
 * flushes its deferred deletion before and after each test. Several cases also read the tip's
 * private data, so timer intervals and detail kinds can be checked without waiting for them.
 */
#include "HWMRibbonStyle.h"
#include "HWMRibbonToolTip.h"
#include "HWMRibbonToolTipPrivate.h"
#include "IRibbonStylePageSystemRecentFileList.h"
#include "StyleTestSupport.h"

#include <RibbonBar.h>
#include <RibbonGroup.h>
#include <RibbonPage.h>
#include <RibbonQuickAccessBar.h>
#include <RibbonSystemPopupBar.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// No event loop runs between test steps, so a tip released with deleteLater() would outlive
// closeToolTip(). Sending the DeferredDelete events by hand ends it here, and the next request
// starts without a current tip.
void dropTip()
{
    if (HWMRibbonToolTip* tip = HWMRibbonToolTip::instance())
        tip->closeToolTip();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ToolTips : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dropTip();
        bar.resize(800, 160);
        page = bar.addPage(QStringLiteral("Home"));
        group = page->addGroup(QStringLiteral("Clipboard"));
        // A quick access bar made here is a child of the ribbon bar, which deletes it.
        quick =
            bar.getQuickAccessBar() ? bar.getQuickAccessBar() : new HarloRibbon::RibbonQuickAccessBar(&bar);
    }
    void TearDown() override { dropTip(); }

    // The parent owns both action and button, and it also selects the rule under test: the same
    // action gives different tips in the quick access bar and in a group. The ampersand and the
    // shortcut are there to show how the title line is built.
    QToolButton* pasteButton(QWidget* parent, const QString& toolTip)
    {
        auto* action = new QAction(QStringLiteral("&Paste"), parent);
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
        action->setToolTip(toolTip);
        auto* button = new QToolButton(parent);
        button->setDefaultAction(action);
        return button;
    }
    // Dropping the old tip first makes the text come from a fresh request, not from a reused tip.
    // The placeholder turns a missing tip into a readable mismatch instead of a null dereference.
    QString shownText(QWidget* widget)
    {
        dropTip();
        EXPECT_TRUE(style.showToolTip(QPoint(100, 100), widget));
        HWMRibbonToolTip* tip = HWMRibbonToolTip::instance();
        return tip ? tip->text() : QStringLiteral("<none>");
    }
    QLabel* label(HWMRibbonToolTip* tip, HWMRibbonToolTip::ItemsType type)
    {
        return qobject_cast<QLabel*>(tip->getWidgetItem(type));
    }
    // Passes a ready text, so the style's choice by widget is bypassed. The result may be null
    // when no tip came up.
    HWMRibbonToolTip* makeTip(const QString& text)
    {
        style.showToolTip(QPoint(100, 100), QString(), text, QIcon(), &bar);
        return HWMRibbonToolTip::instance();
    }

    // Declared before the bar, so it is destroyed after it.
    HWMRibbonStyle style;
    HarloRibbon::RibbonBar bar;
    HarloRibbon::RibbonPage* page = nullptr;
    HarloRibbon::RibbonGroup* group = nullptr;
    HarloRibbon::RibbonQuickAccessBar* quick = nullptr;
};

} // namespace

// The quick access bar puts the action's name and shortcut above its tip, while a group shows a
// differing tip alone. A tip that only repeats the name, with or without the ampersand, becomes
// "Paste (Ctrl+V)" in both places.
TEST_F(ToolTips, QuickAccessAndGroupButtonTexts)
{
    const QString nl = QStringLiteral("\r\n");
    EXPECT_EQ(shownText(pasteButton(quick, QStringLiteral("Paste from the clipboard"))),
              QStringLiteral("Paste (Ctrl+V)") + nl + QStringLiteral("Paste from the clipboard"));
    EXPECT_EQ(shownText(pasteButton(group, QStringLiteral("Paste from the clipboard"))),
              QStringLiteral("Paste from the clipboard"));
    EXPECT_EQ(shownText(pasteButton(quick, QStringLiteral("Paste"))), QStringLiteral("Paste (Ctrl+V)"));
    EXPECT_EQ(shownText(pasteButton(group, QStringLiteral("&Paste"))), QStringLiteral("Paste (Ctrl+V)"));
}

// The return value tells whether the style handled the request, not whether a tip is shown: true
// without a tip suppresses it in the system popup, false leaves a widget outside the ribbon to
// others.
TEST_F(ToolTips, NoneInTheSystemPopupAndNoneOutsideTheRibbon)
{
    auto* popup = new HarloRibbon::RibbonSystemPopupBar(&bar);
    auto* button = new QToolButton(popup);
    button->setToolTip(QStringLiteral("Exit"));
    EXPECT_TRUE(style.showToolTip(QPoint(10, 10), button));
    EXPECT_EQ(HWMRibbonToolTip::instance(), nullptr);

    QToolButton outside;
    outside.setToolTip(QStringLiteral("Loose"));
    EXPECT_FALSE(style.showToolTip(QPoint(10, 10), &outside));
    EXPECT_EQ(HWMRibbonToolTip::instance(), nullptr);
}

// A recent-file page as the framework makes it: the hovered entry's path is its tip.
class RecentList : public QWidget, public IRibbonStylePageSystemRecentFileList
{
    Q_OBJECT
    Q_INTERFACES(IRibbonStylePageSystemRecentFileList)
public:
    using QWidget::QWidget;
    // Not owned; the test points it at an action of its own.
    QAction* current = nullptr;
    QAction* currentAction() const override { return current; }
};

// The entry's data, the full path, wins over both its numbered text and the container's tip. A
// widget without a tip of its own takes the one of its ancestor.
TEST_F(ToolTips, RecentFileEntryAndAncestorTips)
{
    auto* container = new QWidget(&bar);
    container->setToolTip(QStringLiteral("Container tip"));
    auto* list = new RecentList(container);
    QAction entry(QStringLiteral("&1 a.dxf"));
    entry.setData(QStringLiteral("/drawings/a.dxf"));
    list->current = &entry;
    EXPECT_EQ(shownText(list), QStringLiteral("/drawings/a.dxf"));
    auto* plain = new QWidget(container);
    EXPECT_EQ(shownText(plain), QStringLiteral("Container tip"));
}

TEST_F(ToolTips, ReducedGroupPopupTipFollowsTheCursor)
{
    group->setProperty("VNLReduedGroupWidget", true);
    auto* button = new QToolButton(group);
    button->setToolTip(QStringLiteral("Copy"));
    // The position is read back because a platform may not move the pointer as asked. With the
    // cursor at (200, 150) the tip belongs at (200, 168), and the requested point (10, 10) plays
    // no part.
    QCursor::setPos(200, 150);
    const QPoint cursor = QCursor::pos();
    ASSERT_TRUE(style.showToolTip(QPoint(10, 10), button));
    HWMRibbonToolTip* tip = HWMRibbonToolTip::instance();
    ASSERT_NE(tip, nullptr);
    // Twenty pixels under the cursor, less the two every ribbon tip moves up.
    EXPECT_EQ(tip->pos(), cursor + QPoint(0, 18));
}

// The bar character splits a text into header, body, footer, detail text and detail picture.
// Footer and separator follow the body, so "Header|Body" shows them too, while "Header||||" counts
// as a plain one-line tip because its other parts are empty.
TEST_F(ToolTips, PartsTable)
{
    struct Case
    {
        const char* text;
        bool bodyShown;
        bool headerBold;
        bool hasDetails;
    };
    const Case cases[] = {
        {"Just a tip", false, false, false},
        {"Header|Body", true, true, false},
        {"Header|Body|Footer|Detail", true, true, true},
        {"Header||||", false, false, false},
        {"a|b|c|d|e|f", true, true, true},
    };
    for (const Case& c : cases) {
        HWMRibbonToolTip* tip = makeTip(QString::fromLatin1(c.text));
        ASSERT_NE(tip, nullptr) << c.text;
        EXPECT_EQ(label(tip, HWMRibbonToolTip::Body)->isVisible(), c.bodyShown) << c.text;
        EXPECT_EQ(label(tip, HWMRibbonToolTip::Footer)->isVisible(), c.bodyShown) << c.text;
        EXPECT_EQ(tip->getWidgetItem(HWMRibbonToolTip::SeparatorStrip)->isVisible(), c.bodyShown) << c.text;
        EXPECT_EQ(label(tip, HWMRibbonToolTip::Header)->font().bold(), c.headerBold) << c.text;
        EXPECT_EQ(tip->tipPrivate()->hasDetails, c.hasDetails) << c.text;
        // Details stay hidden at first even where they exist, since they come in later by timer.
        EXPECT_FALSE(label(tip, HWMRibbonToolTip::DetailText)->isVisible()) << c.text;
        dropTip();
    }
    // The fifth part, "e", names no picture and stays as text in the picture label.
    HWMRibbonToolTip* six = makeTip(QStringLiteral("a|b|c|d|e|f"));
    EXPECT_EQ(label(six, HWMRibbonToolTip::DetailPicture)->text(), QStringLiteral("e"));
    EXPECT_EQ(label(six, HWMRibbonToolTip::Header)->text(), QStringLiteral("a"));
    EXPECT_EQ(label(six, HWMRibbonToolTip::Footer)->text(), QStringLiteral("c"));
}

TEST_F(ToolTips, WrapRuleForOneLineTips)
{
    HWMRibbonToolTip* tip = makeTip(QStringLiteral("Short"));
    EXPECT_FALSE(label(tip, HWMRibbonToolTip::Header)->wordWrap());
    dropTip();
    // 120 wide letters are too long for one line, so the header has to wrap.
    tip = makeTip(QString(120, QLatin1Char('W')));
    EXPECT_TRUE(label(tip, HWMRibbonToolTip::Header)->wordWrap());
    dropTip();
    tip = makeTip(QStringLiteral("Head|Body"));
    EXPECT_FALSE(label(tip, HWMRibbonToolTip::Header)->wordWrap());
}

// Only detail.png is written, so it alone counts as an image. On a file system that ignores case,
// detail.PNG names the same file and is still expected to give no picture. The kind is known as
// soon as the tip is made, before its details appear.
TEST_F(ToolTips, DetailPictureKindsBySuffix)
{
    const QString png = testProgramDir() + QStringLiteral("detail.png");
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(png, "PNG"));
    struct Case
    {
        QString path;
        int kind;
    };
    const Case cases[] = {{png, HWMRibbonToolTip::DetailImage},
                          {testProgramDir() + QStringLiteral("detail.PNG"), HWMRibbonToolTip::DetailNone},
                          {testProgramDir() + QStringLiteral("anim.GIF"), HWMRibbonToolTip::DetailNone},
                          {testProgramDir() + QStringLiteral("missing.png"), HWMRibbonToolTip::DetailNone},
                          {testProgramDir() + QStringLiteral("missing.gif"), HWMRibbonToolTip::DetailNone},
                          {testProgramDir() + QStringLiteral("detail.bmp"), HWMRibbonToolTip::DetailNone}};
    for (const Case& c : cases) {
        // The empty third part leaves out the footer and keeps the path in fifth place.
        HWMRibbonToolTip* tip = makeTip(QStringLiteral("Head|Body||More|") + c.path);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->tipPrivate()->detailKind, c.kind) << qPrintable(c.path);
        dropTip();
    }
}

TEST_F(ToolTips, DetailsAppearAfterTheirTimeFromOneOwnedTimer)
{
    HWMRibbonToolTip* tip = makeTip(QStringLiteral("Head|Body|Foot|Detail text"));
    ASSERT_NE(tip, nullptr);
    // An unchanged number of child timers after five reuses shows that the detail timer is
    // restarted, not created anew each time.
    const int timers = tip->findChildren<QTimer*>().size();
    for (int i = 0; i < 5; ++i)
        tip->reuseTip(QString(), QStringLiteral("Head|Body|Foot|Detail %1").arg(i));
    EXPECT_EQ(tip->findChildren<QTimer*>().size(), timers);
    // The new time is set before the reuse, which starts the countdown again.
    tip->setShowDetailTime(20);
    tip->reuseTip(QString(), QStringLiteral("Head|Body|Foot|Last detail"));
    QLabel* detail = label(tip, HWMRibbonToolTip::DetailText);
    EXPECT_FALSE(detail->isVisible());
    // The 30 seconds are only a ceiling; the wait ends once the label is visible.
    EXPECT_TRUE(QTest::qWaitFor([&] { return detail->isVisible(); }, 30000));
    EXPECT_EQ(detail->text(), QStringLiteral("Last detail"));
}

TEST_F(ToolTips, LongTextsLiveLonger)
{
    HWMRibbonToolTip* tip = makeTip(QString(150, QLatin1Char('x')));
    ASSERT_NE(tip, nullptr);
    // The values fit the rule of Qt's own tooltip, 10 seconds plus 40 ms for each character above
    // 100: 10000 + 40 * 50 = 12000.
    EXPECT_EQ(tip->tipPrivate()->expireInterval, 12000);
    tip->reuseTip(QString(), QStringLiteral("short"));
    EXPECT_EQ(tip->tipPrivate()->expireInterval, 10000);
    tip->restartExpireTimer(500);
    EXPECT_EQ(tip->tipPrivate()->expireInterval, 500);
}

TEST_F(ToolTips, TipNearTheRightEdgeMovesLeftOfThePoint)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    HWMRibbonToolTip* tip = makeTip(QStringLiteral("Edge"));
    ASSERT_NE(tip, nullptr);
    const QPoint point(screen.right() - 5, screen.top() + 100);
    tip->placeTip(point, &bar);
    // Without room on the right, the tip ends 4 pixels left of the point at the same height.
    EXPECT_EQ(tip->pos(), QPoint(point.x() - tip->width() - 4, point.y()));
    tip->placeTip(QPoint(screen.left() + 10, screen.bottom() - 2), &bar);
    // At the lower edge the tip goes above the point: a tip 30 pixels high has its top 54 pixels
    // over it.
    EXPECT_EQ(tip->pos(), QPoint(screen.left() + 10, screen.bottom() - 2 - tip->height() - 24));
    tip->placeTip(QPoint(screen.left() - 50, screen.top() - 50), &bar);
    EXPECT_EQ(tip->pos(), screen.topLeft());
}

TEST_F(ToolTips, SameRequestKeepsTheTipAndEmptyTextHidesIt)
{
    HWMRibbonToolTip* tip = makeTip(QStringLiteral("Same"));
    ASSERT_NE(tip, nullptr);
    // False covers two cases, an identical request and a visible tip reused in place, so callers
    // create a tip only on true.
    EXPECT_FALSE(
        HWMRibbonToolTip::needNewTip(QPoint(100, 100), QString(), QStringLiteral("Same"), QIcon(), &bar));
    EXPECT_EQ(HWMRibbonToolTip::instance(), tip);
    // A changed text reuses the visible tip in place.
    EXPECT_FALSE(
        HWMRibbonToolTip::needNewTip(QPoint(100, 100), QString(), QStringLiteral("Other"), QIcon(), &bar));
    EXPECT_EQ(tip->text(), QStringLiteral("Other"));
    EXPECT_FALSE(tip->tipPrivate()->hideTimer.isActive());
    // Empty text only starts the hide timer; the tip remains current until that fires.
    EXPECT_FALSE(HWMRibbonToolTip::needNewTip(QPoint(100, 100), QString(), QString(), QIcon(), &bar));
    EXPECT_TRUE(tip->tipPrivate()->hideTimer.isActive());
    EXPECT_EQ(HWMRibbonToolTip::instance(), tip);
}

// Asks for a new tip from inside the old tip's own event delivery.
class Replacer : public QObject
{
public:
    HWMRibbonStyle* style = nullptr;
    QWidget* widget = nullptr;
    // Runs inside the delivery of an event to the old tip. Returning false passes the event on to
    // that tip, which must therefore still exist after being replaced.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::User) {
            HWMRibbonToolTip* tip = new HWMRibbonToolTip(QString(), QStringLiteral("New"), QIcon(), widget);
            tip->initUi(QStringLiteral("New"), QIcon());
            HWMRibbonToolTip::showTip(QPoint(50, 50), widget);
        }
        return false;
    }
};

// The old tip must be hidden at once yet deleted only by the deferred event, because its caller is
// still on the stack. The QPointer becomes null on deletion and so shows both moments.
TEST_F(ToolTips, ANewTipReplacesTheOldOneSafely)
{
    QPointer<HWMRibbonToolTip> old = makeTip(QStringLiteral("Old"));
    ASSERT_TRUE(old);
    Replacer replacer;
    replacer.style = &style;
    replacer.widget = &bar;
    old->installEventFilter(&replacer);
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(old.data(), &event); // the old tip still handles the event afterwards
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->isVisible());
    HWMRibbonToolTip* fresh = HWMRibbonToolTip::instance();
    ASSERT_NE(fresh, old.data());
    EXPECT_TRUE(fresh->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(old);
    EXPECT_EQ(HWMRibbonToolTip::instance(), fresh); // the old tip's end leaves the new one current
}

TEST_F(ToolTips, MousePressClosesTheTip)
{
    QPointer<HWMRibbonToolTip> tip = makeTip(QStringLiteral("Click away"));
    ASSERT_TRUE(tip);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The first test accepts a tip that is already gone as well as one merely hidden.
    EXPECT_FALSE(tip && tip->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tip);
    EXPECT_EQ(HWMRibbonToolTip::instance(), nullptr);
}

#include "ToolTipTest.moc"
