/*
 * Drives one hxFrameDockArea per test through registering, hiding, closing, pinning, floating and
 * saving panels, and checks the widgets that result. A typical test registers panels under titles,
 * applies the layout, shows the area and looks the panels up again by title. Seven root panels are
 * there from the start, so counts of titles and tabs include them. The visibility recorded for a
 * title, a panel's wanted state and its actual isVisible() are checked separately, because they
 * can differ. Style sheet tests write their file first, since an area reads it while it is built.
 */
#include "FrameworkTestEnv.h"
#include "LogCapture.h"

#include "GDockBarItem.h"
#include "GDockFrame.h"
#include "GDockManager.h"
#include "GIconWidget.h"
#include "KVXDockableWidget.h"
#include "hxDockButton.h"
#include "hxDockTitleBar.h"
#include "hxDockWidget.h"
#include "hxFrameDockArea.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace hxFrameDock;

namespace {

// Titles a fresh area holds before a test registers anything; the loops over them check that no
// root shows up beside the real panels.
const QStringList kRoots{"LeftRoot",  "LeftTabRoot", "CentralTopRoot", "CentralBottom",
                         "RightRoot", "BottomRoot",  "WholeRightRoot"};

// The label has no parent, so it belongs to the caller until the area accepts it; a test whose
// panel is refused has to delete it.
QLabel* panel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

class FrameDockArea : public ::testing::Test
{
protected:
    // isVisible() is true only once the ancestors are shown too, so tests that check it call this
    // first. Processing the events lets pending layout work finish before positions are read.
    void show(int w = 1000, int h = 700)
    {
        m_area->resize(w, h);
        m_area->show();
        QApplication::processEvents();
    }
    // Looks up by registration title, not by the title on display, and gives null for a title the
    // area does not hold.
    hxDockWidget* dock(const QString& title) const { return m_area->dockWidget(title); }

    std::unique_ptr<hxFrameDockArea> m_area = std::make_unique<hxFrameDockArea>();
};

TEST_F(FrameDockArea, FreshAreaHoldsTheRootsAndAppendsLeftTabsAtTheEnd)
{
    // The seven titles are those in kRoots.
    EXPECT_EQ(m_area->registeredTitles().size(), 7);
    EXPECT_EQ(m_area->naviContainer().keys(), (QStringList{"LeftRoot", "LeftTabRoot"}));
    QStringList tabs;
    for (hxDockWidget* d : m_area->tabList())
        tabs << d->registrationTitle();
    EXPECT_EQ(tabs, (QStringList{"LeftTabRoot", "CentralBottom", "BottomRoot"}));

    // The layout is in place before "Layers" is registered, so the panel has to be inserted into
    // an existing tab group.
    m_area->applyDockLayout();
    show();
    for (const QString& root : kRoots)
        EXPECT_FALSE(dock(root)->isVisibleWanted()) << root.toStdString();
    // Index 3 lies beyond the left-tab group (one root): the panel goes to its end.
    m_area->registerDockWidget("Layers", panel("layers"), LeftTab, true);
    QTabWidget* group = m_area->getContainerParentTabWidget("Layers");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group, m_area->getContainerParentTabWidget("LeftTabRoot"));
    // The tab page is the widget around the dock widget, hence parentWidget(); the dock widget
    // itself is not what the group indexes.
    EXPECT_EQ(group->indexOf(dock("Layers")->parentWidget()), group->count() - 1);
    EXPECT_TRUE(dock("Layers")->isVisible());
    // Three entries before, plus "Layers".
    EXPECT_EQ(m_area->tabList().size(), 4);
    EXPECT_TRUE(m_area->naviContainer().contains("Layers"));
}

TEST_F(FrameDockArea, TopAndUnknownTypesRegisterNothing)
{
    for (int type : {5, 8, 42}) {
        // A panel the area turns down stays the caller's.
        const std::unique_ptr<QLabel> odd(panel("odd"));
        // If the area kept a refused panel, the label would be deleted twice, once by its new
        // parent and once by the unique_ptr.
        m_area->registerDockWidget("Odd", odd.get(), dockType(type), false);
        EXPECT_EQ(dock("Odd"), nullptr) << type;
        EXPECT_FALSE(m_area->isDockWidgetVisible("Odd"));
    }
    // Still the seven roots: none of the three attempts left an entry behind.
    EXPECT_EQ(m_area->registeredTitles().size(), 7);
}

TEST_F(FrameDockArea, VisibilityChosenBeforeTheLayoutHoldsAfterIt)
{
    m_area->registerDockWidget("Drawing", panel("drawing"), CentralTop, false);
    m_area->registerDockWidget("Differences", panel("differences"), Right, false);
    // Set before the layout exists, so the area must remember the choice. For "Differences" the
    // last call wins: shown, then hidden, ends hidden.
    m_area->setDockWidgetVisible("Drawing", true, false);
    m_area->setDockWidgetVisible("Differences", true, false);
    m_area->setDockWidgetVisible("Differences", false, false);
    m_area->applyDockLayout();
    show();
    EXPECT_TRUE(dock("Drawing")->isVisible());
    EXPECT_FALSE(dock("Differences")->isVisible());
    EXPECT_TRUE(m_area->isDockWidgetVisible("Drawing"));
    for (const QString& root : kRoots)
        EXPECT_FALSE(dock(root)->isVisible()) << root.toStdString();
    // Unknown titles are ignored.
    m_area->setDockWidgetVisible("Nothing", true, false);
    // Queries about an unknown title answer false or null and create no entry for it.
    EXPECT_FALSE(m_area->isDockWidgetVisible("Nothing"));
    EXPECT_FALSE(m_area->isHandleClose("Nothing"));
    EXPECT_EQ(m_area->getContainerParentTabWidget("Nothing"), nullptr);
}

TEST_F(FrameDockArea, DisplayNavWidgetMatchesIgnoringCase)
{
    m_area->registerDockWidget("Files", panel("files"), Left, false);
    m_area->registerDockWidget("Pages", panel("pages"), LeftTab, false);
    m_area->applyDockLayout();
    show();
    // Shows the one navigation panel that matches and hides the others, both Left and LeftTab
    // ones. The lower-case title has to find "LeftRoot".
    m_area->displayNavWidget("leftroot");
    EXPECT_TRUE(dock("LeftRoot")->isVisibleWanted());
    EXPECT_FALSE(dock("Files")->isVisibleWanted());
    EXPECT_FALSE(dock("Pages")->isVisibleWanted());
    EXPECT_FALSE(dock("LeftTabRoot")->isVisibleWanted());
    // Recorded visibilities stay as they were.
    EXPECT_FALSE(m_area->isDockWidgetVisible("LeftRoot"));
    m_area->displayNavWidget("FILES");
    EXPECT_TRUE(dock("Files")->isVisible());
}

TEST_F(FrameDockArea, ButtonMasksAndPinning)
{
    struct Case
    {
        // As the cases show, 0x04 asks for the close button and 0x10 for the pin button, so 0x14
        // asks for both.
        int mask;
        // The pin button needs both its mask bit and this flag: 0x10 shows it with true and hides
        // it with false.
        bool pinEnabled;
        bool close;
        bool pin;
    };
    // The cases run on one title bar, so the order matters: 0x10 with pinning off follows 0x14
    // with pinning on, and a pin button left over from that step would fail it.
    const Case cases[] = {{0, true, false, false},   {0x14, true, true, true},  {0x10, false, false, false},
                          {0x10, true, false, true}, {0x04, true, true, false}, {0x14, false, true, false}};
    m_area->registerDockWidget("Files", panel("files"), Left, false);
    m_area->applyDockLayout();
    // The panel must be showing, or isVisible() would be false for its buttons whatever the mask.
    m_area->setDockWidgetVisible("Files", true, false);
    show();
    hxDockTitleBar* bar = dock("Files")->dockTitleBar();
    for (const Case& c : cases) {
        m_area->setPinEnable("Files", c.pinEnabled);
        m_area->setDockWidgetTitleButtons("Files", c.mask);
        EXPECT_EQ(bar->closeButton()->isVisible(), c.close) << c.mask << " " << c.pinEnabled;
        EXPECT_EQ(bar->pinButton()->isVisible(), c.pin) << c.mask << " " << c.pinEnabled;
    }
    // The mask is kept as it was set: pinning is off in the last case and hides the pin button,
    // yet the 0x10 bit is still reported.
    EXPECT_EQ(bar->buttons(), 0x14);
}

TEST_F(FrameDockArea, NullIconLeavesNoGapBeforeTheTitle)
{
    m_area->registerDockWidget("Files", panel("files"), Left, false);
    m_area->applyDockLayout();
    m_area->setDockWidgetVisible("Files", true, false);
    show();
    hxDockTitleBar* bar = dock("Files")->dockTitleBar();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkCyan);
    bar->setIcon(QIcon(pixmap));
    QApplication::processEvents();
    EXPECT_TRUE(bar->iconWidget()->isVisible());
    // With the icon the title starts beyond the 5 pixel margin and the 16 pixel icon, so past x =
    // 21.
    EXPECT_GT(bar->titleLabel()->x(), 5 + 16);
    bar->setIcon(QIcon());
    // Hiding the icon only marks the layout as dirty; activate() recomputes it now, so that the
    // label's x is not the old one.
    bar->layout()->activate();
    EXPECT_FALSE(bar->iconWidget()->isVisible());
    EXPECT_EQ(bar->titleLabel()->x(), bar->frameWidth() + 5);
    // The title only signals a real change.
    QSignalSpy edited(bar, &IDockTitleBar::titleEdited);
    // The title is already "Files" from the registration, so this call must stay silent and only
    // "Sheets" counts.
    bar->setTitle("Files");
    bar->setTitle("Sheets");
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(FrameDockArea, PricingPanelCloseKeepsItsSideBarItem)
{
    m_area->registerDockWidget("Prices", panel("prices"), Bottom, false);
    m_area->applyDockLayout();
    m_area->setDockWidgetVisible("Prices", true, false);
    show();
    hxDockWidget* prices = dock("Prices");
    // Pinning moves the panel's container into a side-bar item. The cast below gives null if that
    // did not happen.
    prices->dockTitleBar()->pinButton()->click();
    auto* barItem = qobject_cast<GDockBarItem*>(prices->getDockContainer()->parentWidget());
    ASSERT_NE(barItem, nullptr);
    // Keep the source text letter for letter: translate() looks it up by context and text, and
    // returns it unchanged when it finds no translation. It is this title that makes the close
    // below keep the side-bar item.
    m_area->setDockWidgetTitle("Prices", QCoreApplication::translate("hxFrameDockArea", "RefPricingTtile"));
    QSignalSpy closed(m_area.get(), &hxFrameDockArea::dockWidgetClosed);
    prices->dockTitleBar()->closeButton()->click();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toString(), "Prices");
    // The second argument is true for this kind of close; an ordinary close, as in the next test,
    // sends false.
    EXPECT_TRUE(closed.at(0).at(1).toBool());
    EXPECT_TRUE(barItem->isBarVisible());
    EXPECT_TRUE(m_area->isHandleClose("Prices"));

    // Any other pinned panel takes its side-bar button along when hidden.
    m_area->setDockWidgetVisible("Prices", false, false);
    EXPECT_FALSE(barItem->isBarVisible());
}

TEST_F(FrameDockArea, RetitledPanelStillClosesByItsRegistrationTitle)
{
    m_area->registerDockWidget("Viewer", panel("viewer"), CentralBottom, false);
    m_area->applyDockLayout();
    m_area->setDockWidgetVisible("Viewer", true, false);
    show();
    // Changes only the title on display. Lookup, signal and recorded visibility go on using
    // "Viewer".
    m_area->setDockWidgetTitle("Viewer", "plan-B.dxf");
    EXPECT_EQ(dock("Viewer")->title(), "plan-B.dxf");
    QSignalSpy closed(m_area.get(), &hxFrameDockArea::dockWidgetClosed);
    dock("Viewer")->dockTitleBar()->closeButton()->click();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toString(), "Viewer");
    EXPECT_FALSE(closed.at(0).at(1).toBool());
    // Closing by the button has to update the recorded visibility as well as the wanted state of
    // the widget; otherwise the two would disagree.
    EXPECT_FALSE(m_area->isDockWidgetVisible("Viewer"));
    EXPECT_FALSE(dock("Viewer")->isVisibleWanted());
}

TEST_F(FrameDockArea, RemovedPanelLeavesNavigationAndTabList)
{
    m_area->registerDockWidget("Files", panel("files"), Left, false);
    m_area->registerDockWidget("Pages", panel("pages"), LeftTab, false);
    m_area->registerDockWidget("Log", panel("log"), Bottom, false);
    m_area->applyDockLayout();
    show();
    // A QPointer turns null when its object is destroyed, so the check below proves that removal
    // deletes the panel and does not merely hide it.
    QPointer<hxDockWidget> files = dock("Files");
    for (const char* title : {"Files", "Pages", "Log"})
        m_area->removeDockWidget(title);
    EXPECT_TRUE(files.isNull());
    EXPECT_EQ(m_area->naviContainer().keys(), (QStringList{"LeftRoot", "LeftTabRoot"}));
    EXPECT_EQ(m_area->tabList().size(), 3);
    // Using both afterwards touches no freed panel (ASan watches).
    m_area->displayNavWidget("Files");
    m_area->setTabFrameVisible(true, true);
    // Null would mean no current tab at all; the three root entries are still there to supply one.
    EXPECT_FALSE(m_area->getDockTabCurrentTitle().isNull());
    // Removing a title a second time must do nothing.
    m_area->removeDockWidget("Files");
}

TEST_F(FrameDockArea, SecondRegistrationReplacesTheEarlierPanel)
{
    // Created first, so that lines logged by both registrations are captured.
    LogCapture log;
    m_area->registerDockWidget("Files", panel("first"), Left, false);
    m_area->applyDockLayout();
    show();
    QPointer<hxDockWidget> first = dock("Files");
    m_area->registerDockWidget("Files", panel("second"), Left, true);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(dock("Files"), nullptr);
    EXPECT_EQ(static_cast<QLabel*>(dock("Files")->content())->text(), "second");
    // The navigation must point at the new panel, since the old one is gone and its pointer would
    // dangle.
    EXPECT_EQ(m_area->naviContainer().value("Files"), dock("Files"));
    EXPECT_TRUE(dock("Files")->isVisible());
    // One line for the whole test: the log is not to fill up when a title is registered only once.
    EXPECT_EQ(log.lines().size(), 1) << log.text();
}

TEST_F(FrameDockArea, CustomPanelNeedsARegisteredTarget)
{
    LogCapture log;
    m_area->registerDockWidget("Drawing", panel("drawing"), CentralTop, false);
    m_area->setDockWidgetVisible("Drawing", true, false);
    m_area->applyDockLayout();
    show();
    // No panel is registered under this window title, so there is nothing to dock beside.
    QLabel stranger;
    stranger.setWindowTitle("Stranger");
    auto* extra = panel("extra");
    extra->setWindowTitle("Extra");
    m_area->registerCustomDockWidget(extra, &stranger, Left);
    EXPECT_EQ(dock("Extra"), nullptr);
    EXPECT_EQ(log.lines().size(), 1) << log.text();
    // The refused panel still belongs to the test.
    delete extra;

    // The target is found by its window title: this plain widget was never registered, yet it
    // stands for the "Drawing" panel. The new panel likewise takes its registration title from its
    // own window title.
    QWidget target;
    target.setWindowTitle("Drawing");
    auto* notes = panel("notes");
    notes->setWindowTitle("Notes");
    m_area->registerCustomDockWidget(notes, &target, Top);
    ASSERT_NE(dock("Notes"), nullptr);
    QApplication::processEvents();
    // The two panels have different parents, so their positions are compared in the coordinates of
    // the area.
    EXPECT_LT(dock("Notes")->mapTo(m_area.get(), QPoint()).y(),
              dock("Drawing")->mapTo(m_area.get(), QPoint()).y());
    // No expectation follows; a null panel passes by not crashing.
    m_area->registerCustomDockWidget(nullptr, &target, Top);
}

TEST_F(FrameDockArea, SerializeAndDeserialize)
{
    m_area->registerDockWidget("Drawing", panel("drawing"), CentralTop, false);
    m_area->registerDockWidget("Differences", panel("differences"), Right, false);
    m_area->applyDockLayout();
    show();
    // Nothing has been saved under this layout yet, so restoring reports false and leaves
    // "Drawing" visible.
    EXPECT_FALSE(m_area->deserialize(CompareLayout));
    EXPECT_TRUE(dock("Drawing")->isVisible());
    EXPECT_TRUE(m_area->serialize(CompareLayout));
    // Hidden after saving, so the restore has something to bring back.
    m_area->setDockWidgetVisible("Drawing", false, false);
    EXPECT_TRUE(m_area->deserialize(CompareLayout));
    EXPECT_TRUE(dock("Drawing")->isVisibleWanted());
    EXPECT_FALSE(m_area->isCompassVisible());
}

TEST_F(FrameDockArea, FloatingFramesBackedUpAndRestored)
{
    m_area->registerDockWidget("Notes", panel("notes"), Bottom, false);
    m_area->registerDockWidget("Files", panel("files"), Left, false);
    m_area->applyDockLayout();
    show();
    m_area->floatItem(dock("Notes"), QRect(10, 10, 200, 120));
    // floatItem returns the new frame. This one is hidden before the backup, so that the restore
    // has one shown and one hidden frame to tell apart.
    m_area->floatItem(dock("Files"), QRect(10, 200, 200, 120))->hide();
    m_area->backupUI();
    for (GDockFrame* frame : m_area->dockManager()->floating_frames())
        EXPECT_FALSE(frame->isVisible());
    // Brings back only the frames that were visible at the backup: "Notes" returns, "Files" stays
    // hidden.
    m_area->restoreUI();
    EXPECT_TRUE(dock("Notes")->window()->isVisible());
    EXPECT_FALSE(dock("Files")->window()->isVisible());
    // Unlike restoreUI, this shows hidden frames too.
    m_area->setFloatFrameVisible(true);
    EXPECT_TRUE(dock("Files")->window()->isVisible());
}

TEST_F(FrameDockArea, StyleSheetFromTheProgramFolder)
{
    const QString qss = FrameworkTestEnv::programDir() + "/res/dockArea.qss";
    // The placeholder stands for the image folder, so $StyleName$close.png becomes <program
    // folder>/images/dock/close.png. The trailing backslash checks that none reaches the finished
    // sheet.
    FrameworkTestEnv::writeFile(qss, "QPushButton#dock_close { image: url($StyleName$close.png); }\\x");
    auto styled = std::make_unique<hxFrameDockArea>();
    const QString sheet = styled->dockArea()->styleSheet();
    EXPECT_TRUE(sheet.contains(FrameworkTestEnv::programDir() + "/images/dock/close.png"))
        << sheet.toStdString();
    EXPECT_FALSE(sheet.contains('\\'));
    // The sheet goes to the inner dock area; the outer widget has none of its own.
    EXPECT_TRUE(styled->styleSheet().isEmpty());
    // Without the file a new area has no sheet, and tests that run later must not pick this one
    // up.
    QFile::remove(qss);
    EXPECT_TRUE(std::make_unique<hxFrameDockArea>()->dockArea()->styleSheet().isEmpty());
}

TEST_F(FrameDockArea, DockableWidgetWrapsItsContent)
{
    QWidget parent;
    auto* content = new QLabel("content");
    KVXDockableWidget* dockable = m_area->createDockableWidget(content, &parent);
    ASSERT_NE(dockable, nullptr);
    EXPECT_TRUE(dockable->isAncestorOf(content));
    // Wrapping overwrites the content's own style sheet with a borderless one.
    EXPECT_EQ(content->styleSheet(), "border: 0px solid #000000;");
    EXPECT_EQ(m_area->createDockableWidget(nullptr, &parent), nullptr);
}

// A 1600x900 area with a titled panel in each region, one floating and one pinned to the side bar,
// written as a PNG (to CONTRAVA_SHOT_DIR when set) for a person to look at.
TEST_F(FrameDockArea, RendersAllRegionsToPng)
{
    const QString data = QStringLiteral(CONTRAVA_SOURCE_DIR) + "/framework/data";
    const QString qss = FrameworkTestEnv::programDir() + "/res/dockArea.qss";
    // QFile::copy creates no folders and does not overwrite, so the target folders have to exist
    // and no older dockArea.qss may be in the way.
    QDir().mkpath(FrameworkTestEnv::programDir() + "/images/dock");
    QDir().mkpath(FrameworkTestEnv::programDir() + "/res");
    for (const QString& f : QDir(data + "/images/dock").entryList(QDir::Files))
        QFile::copy(data + "/images/dock/" + f, FrameworkTestEnv::programDir() + "/images/dock/" + f);
    QFile::copy(data + "/res/dockArea.qss", qss);
    // The fixture's area was built before the sheet was copied, so a new one is needed. The sheet
    // can go straight afterwards, but the images stay because it refers to them by path.
    m_area = std::make_unique<hxFrameDockArea>();
    QFile::remove(qss);
    // The results of the copies are not checked one by one; an empty sheet shows that they failed.
    ASSERT_FALSE(m_area->dockArea()->styleSheet().isEmpty());

    const struct
    {
        const char* title;
        dockType type;
        const char* colour;
    } panels[] = {{"Files", Left, "#f4f7fb"},
                  {"Layers", LeftTab, "#f7f4fb"},
                  {"Drawing A", CentralTop, "#ffffff"},
                  {"Drawing B", CentralTop, "#fffdf5"},
                  {"Compare log", CentralBottom, "#f5fbf6"},
                  {"Differences", Right, "#fbf6f4"},
                  {"Output", Bottom, "#f4f4f4"},
                  {"Properties", WholeRight, "#f4fbfb"},
                  {"Notes", Bottom, "#fbfbf0"},
                  {"Remarks", CentralBottom, "#f0f6fb"}};
    for (const auto& p : panels) {
        QLabel* label = panel(p.title);
        label->setStyleSheet(QString("background: %1; color: #445;").arg(p.colour));
        m_area->registerDockWidget(p.title, label, p.type, false);
        m_area->setDockWidgetVisible(p.title, true, false);
    }
    m_area->applyDockLayout();
    // Right and whole-right panels show their titles here, to be told apart.
    for (const char* t : {"Drawing A", "Drawing B", "Differences", "Properties"})
        m_area->setDockWidgetTitleVisible(t, true);
    m_area->resize(1600, 900);
    m_area->show();
    QApplication::processEvents();
    // The rectangle is in screen coordinates, so the area must already have its final size and be
    // shown.
    GDockFrame* frame =
        m_area->floatItem(dock("Notes"), QRect(m_area->mapToGlobal(QPoint(900, 120)), QSize(320, 200)));
    // Events run after each step, so that pinning has taken effect before the side-bar button is
    // clicked.
    dock("Remarks")->dockTitleBar()->pinButton()->click();
    QApplication::processEvents();
    m_area->barItem(dock("Remarks"))->button()->click();
    QApplication::processEvents();

    QImage image = m_area->grab().toImage();
    {
        // The floating frame is a window of its own and missing from the area's grab, so it is
        // painted in at its place. The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.drawPixmap(m_area->mapFromGlobal(frame->pos()), frame->grab());
        painter.setPen(QColor("#2f6fb0"));
        // A one-pixel pen draws a 320 wide rectangle over 321 columns; taking one off keeps the
        // outline on the frame's edge.
        painter.drawRect(QRect(m_area->mapFromGlobal(frame->pos()), frame->size()).adjusted(0, 0, -1, -1));
    }
    QTemporaryDir tmp;
    // Without the variable the picture goes to a temporary folder that vanishes with the test. The
    // platform name in the file name keeps runs on different platforms apart.
    const QByteArray dir = qgetenv("CONTRAVA_SHOT_DIR");
    const QString out = (dir.isEmpty() ? tmp.path() : QString::fromLocal8Bit(dir)) + "/dock_area_" +
                        QGuiApplication::platformName() + ".png";
    ASSERT_TRUE(image.save(out));
    // The grab is in device pixels: at a ratio of 2 the image is 3200x1800.
    EXPECT_EQ(image.size(), QSize(1600, 900) * image.devicePixelRatio());
    for (const auto& p : panels)
        EXPECT_TRUE(dock(p.title)->isVisibleWanted()) << p.title;
}

} // namespace
