/*
 * Checks the frameless dialogs, their title bar and painted shadow, and the base and dockable
 * widgets. Widgets inside a form are looked up by object name, so those names are part of what is
 * tested. Dragging, maximising and restoring are driven by mouse events given in screen positions,
 * and the resulting geometry is mostly waited for because a window system may apply it late. The
 * shadow tests render into an image without showing the dialog and compare alpha values.
 */
#include "KVXBaseWidget.h"
#include "KVXDialog.h"
#include "KVXDialogUIBase.h"
#include "KVXDockableWidget.h"
#include "KVXFormHelper.h"
#include "KVXTitleBarBase.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Converts the screen position to the target's coordinates at the moment of sending, so a drag
// stays correct while the window moves under it. A release reports no buttons held, as Qt does for
// a real one. The event goes directly to the target, whatever lies under the point.
void sendMouse(QWidget* target, QEvent::Type type, const QPoint& global)
{
    const QPoint local = target->mapFromGlobal(global);
    QMouseEvent event(type, local, local, global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Searches the whole subtree and returns null when no widget has the name. Most callers
// dereference the result at once, so a renamed widget crashes the test instead of failing an
// expectation.
QWidget* child(QWidget* root, const char* name)
{
    return root->findChild<QWidget*>(QLatin1String(name));
}
} // namespace

TEST(KVXDialogUIBaseTest, DefaultFormMatchesTheFamilyLayout)
{
    KVXDialogUIBase dialog;
    // 0x803 is Qt::Dialog (0x3, which includes the window bit) plus Qt::FramelessWindowHint
    // (0x800). The comparison is exact, so any additional window hint fails here.
    EXPECT_EQ(int(dialog.windowFlags()), 0x803);
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(dialog.size(), QSize(849, 578));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("KVXDialogUIBase"));
    EXPECT_TRUE(dialog.isSizeGripEnabled());

    KVXTitleBarBase* bar = dialog.titleWidget();
    EXPECT_EQ(bar->objectName(), QStringLiteral("wid_title"));
    QWidget* titleArea = child(bar, "widget_title");
    EXPECT_EQ(titleArea->minimumHeight(), 50);
    EXPECT_EQ(titleArea->maximumHeight(), 50);
    auto* label = bar->findChild<QLabel*>(QStringLiteral("label_title"));
    EXPECT_EQ(label->font().pixelSize(), 12);
    EXPECT_EQ(label->contentsMargins(), QMargins(14, 12, 0, 0));
    // The state is kept as the text "true" or "false" in a dynamic property, the form in which a
    // style sheet selector such as btn_max="true" can match it.
    EXPECT_EQ(child(bar, "btn_max")->property("btn_max").toString(), QStringLiteral("false"));
    for (const char* name : {"btn_min", "btn_max", "btn_close"})
        EXPECT_EQ(child(bar, name)->size(), QSize(29, 22)) << name;
    EXPECT_EQ(child(&dialog, "wid_border")->layout()->contentsMargins(), QMargins(8, 8, 8, 0));
    EXPECT_NE(child(&dialog, "wid_content"), nullptr);
    EXPECT_EQ(dialog.widCenterContent()->objectName(), QStringLiteral("wid_content"));
}

TEST(KVXDialogUIBaseTest, WithoutShadowHasThinBorderMargins)
{
    // Without the shadow the window is not translucent, and the margins shrink from 8 to a single
    // pixel at the left, right and bottom, with none at the top.
    KVXDialogUIBase dialog(false, nullptr);
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(child(&dialog, "wid_border")->layout()->contentsMargins(), QMargins(1, 0, 1, 1));
}

TEST(KVXDialogUIBaseTest, MaximiseBlocksDraggingAndRestoreReturnsGeometry)
{
    KVXDialogUIBase dialog;
    dialog.resize(400, 300);
    dialog.move(50, 40);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QWidget* label = child(dialog.titleWidget(), "label_title");

    // Dragging while normal moves the window by the mouse's travel.
    const QRect before = dialog.geometry();
    // Taken once in screen coordinates before the drag. The later points are offsets from it, so
    // they do not shift as the window follows the mouse.
    const QPoint start = label->mapToGlobal(QPoint(2, 2));
    sendMouse(label, QEvent::MouseButtonPress, start);
    sendMouse(label, QEvent::MouseMove, start + QPoint(10, 5));
    sendMouse(label, QEvent::MouseButtonRelease, start + QPoint(10, 5));
    ASSERT_TRUE(waitFor([&] { return dialog.pos() == before.topLeft() + QPoint(10, 5); }));
    // Recorded after the drag, because restoring has to return to the dragged position and not to
    // the one set at the start.
    const QRect normal = dialog.geometry();

    QTest::mouseClick(child(dialog.titleWidget(), "btn_max"), Qt::LeftButton);
    EXPECT_FALSE(dialog.titleWidget()->isNormal());
    EXPECT_EQ(child(dialog.titleWidget(), "btn_max")->property("btn_max").toString(), QStringLiteral("true"));
    ASSERT_TRUE(
        waitFor([&] { return dialog.geometry() == QGuiApplication::primaryScreen()->availableGeometry(); }));

    const QRect maximised = dialog.geometry();
    const QPoint grab = label->mapToGlobal(QPoint(2, 2));
    sendMouse(label, QEvent::MouseButtonPress, grab);
    sendMouse(label, QEvent::MouseMove, grab + QPoint(30, 30));
    sendMouse(label, QEvent::MouseButtonRelease, grab + QPoint(30, 30));
    // Gives a late move time to show up before the check that nothing moved. Waiting for equality
    // instead would succeed immediately and prove nothing.
    spin(50);
    EXPECT_EQ(dialog.geometry(), maximised);

    QTest::mouseClick(child(dialog.titleWidget(), "btn_max"), Qt::LeftButton);
    EXPECT_TRUE(dialog.titleWidget()->isNormal());
    EXPECT_TRUE(waitFor([&] { return dialog.geometry() == normal; }));
    EXPECT_EQ(child(dialog.titleWidget(), "btn_max")->property("btn_max").toString(),
              QStringLiteral("false"));
}

TEST(KVXDialogUIBaseTest, DoubleClickMaximisesUnlessResizingIsOff)
{
    KVXDialogUIBase dialog;
    dialog.resize(400, 300);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QWidget* label = child(dialog.titleWidget(), "label_title");
    const QPoint at = label->mapToGlobal(QPoint(2, 2));

    sendMouse(label, QEvent::MouseButtonDblClick, at);
    EXPECT_FALSE(dialog.titleWidget()->isNormal());
    // The point was computed before the window was maximised and may no longer lie on the label,
    // but the event is sent to the label regardless. The second double click returns the title bar
    // to normal.
    sendMouse(label, QEvent::MouseButtonDblClick, at);
    EXPECT_TRUE(dialog.titleWidget()->isNormal());

    // The dialog is back to normal here, so staying normal after the next double click shows that
    // the gesture is blocked. The same switch also hides the maximise button and turns off the
    // size grip.
    dialog.getFormHelperPtr()->setResize(false);
    sendMouse(label, QEvent::MouseButtonDblClick, at);
    EXPECT_TRUE(dialog.titleWidget()->isNormal());
    EXPECT_TRUE(child(dialog.titleWidget(), "btn_max")->isHidden());
    EXPECT_FALSE(dialog.isSizeGripEnabled());
}

TEST(KVXDialogUIBaseTest, BigTitleAndBackAndContentTitle)
{
    KVXDialogUIBase dialog;
    auto* label = dialog.titleWidget()->findChild<QLabel*>(QStringLiteral("label_title"));
    dialog.getFormHelperPtr()->setBigTitle(true);
    EXPECT_EQ(label->font().pixelSize(), 20);
    EXPECT_EQ(label->contentsMargins(), QMargins(15, 12, 0, 0));
    // Switching back must restore both the font size and the left margin, 20 and 15 back to 12 and
    // 14.
    dialog.getFormHelperPtr()->setBigTitle(false);
    EXPECT_EQ(label->font().pixelSize(), 12);
    EXPECT_EQ(label->contentsMargins(), QMargins(14, 12, 0, 0));

    dialog.getFormHelperPtr()->setTitle(QStringLiteral("Caption"));
    EXPECT_EQ(label->text(), QStringLiteral("Caption"));
    auto* content = new QWidget;
    content->setWindowTitle(QStringLiteral("From content"));
    // The dialog takes over the content's window title but leaves the title label alone, so the
    // two can differ. The content is also reparented into the centre widget, which then owns it.
    dialog.addWidContent(content);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("From content"));
    EXPECT_EQ(label->text(), QStringLiteral("Caption"));
    EXPECT_EQ(content->parentWidget(), dialog.widCenterContent());

    dialog.getFormHelperPtr()->setHorizontalLineVisible(false);
    EXPECT_TRUE(dialog.findChild<QFrame*>(QStringLiteral("line"))->isHidden());
}

TEST(KVXDialogUIBaseTest, LineRunsAlongTheTitleBarBottom)
{
    KVXDialogUIBase dialog;
    dialog.resize(400, 300);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* line = dialog.findChild<QFrame*>(QStringLiteral("line"));
    KVXTitleBarBase* bar = dialog.titleWidget();
    // The line gets its width when the layout runs, which can be after the window is exposed.
    ASSERT_TRUE(waitFor([&] { return line->width() == bar->width(); }));
    // QRect::bottom() is y + height - 1, so equality puts the line on the last pixel row inside
    // the bar, not below it.
    EXPECT_EQ(line->geometry().bottom(), bar->height() - 1);
    EXPECT_EQ(line->x(), 0);
    EXPECT_TRUE(line->isVisible());
}

TEST(KVXDialogTest, ShadowRingsFadeOutwards)
{
    KVXDialog dialog(true, nullptr);
    dialog.resize(120, 90);
    QImage image(dialog.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill the alpha values read below would
    // be meaningless.
    image.fill(Qt::transparent);
    // Empty flags leave out the window background and the child widgets, so the image holds what
    // the dialog paints itself.
    dialog.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // Alpha of the eight rings from the innermost outwards. They are read at half height, away
    // from the corners.
    const int expected[] = {140, 90, 69, 53, 40, 28, 17, 7};
    const int y = image.height() / 2;
    for (int i = 0; i < 8; ++i) {
        // Ring 0 is column 7 on the left and 112 on the right of the 120 pixel image; ring 7 is
        // column 0 and 119. The tolerance of 1 allows for rounding when blending.
        EXPECT_NEAR(qAlpha(image.pixel(7 - i, y)), expected[i], 1) << "left ring " << i;
        EXPECT_NEAR(qAlpha(image.pixel(image.width() - 8 + i, y)), expected[i], 1) << "right ring " << i;
    }
    EXPECT_EQ(image.pixel(8, y), qRgba(255, 255, 255, 255));
}

TEST(KVXDialogTest, WithoutShadowDrawsAThinBorderOnly)
{
    KVXDialog dialog(false, nullptr);
    dialog.resize(60, 40);
    QImage image(dialog.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    dialog.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_NEAR(qAlpha(image.pixel(0, 20)), 200, 2);
    // The middle stays fully transparent: without the shadow the dialog paints its border but no
    // fill.
    EXPECT_EQ(qAlpha(image.pixel(30, 20)), 0);
}

namespace {
// Stands in for a parent that wants to know which frame is active. It needs Q_OBJECT for its slot
// to be known to Qt, and a class declared in a source file needs the moc include at the end.
class FrameOwner : public QWidget
{
    Q_OBJECT
public:
    QWidget* active = nullptr;
public slots:
    void onActiveFrameChanged(QWidget* frame) { active = frame; }
};

// Makes addTopBorder callable from the test and takes over the base constructors unchanged.
class ProbeDockable : public KVXDockableWidget
{
public:
    using KVXDockableWidget::addTopBorder;
    using KVXDockableWidget::KVXDockableWidget;
};
} // namespace

TEST(KVXBaseWidgetTest, ReportsActivationToItsParentAndOffersNoEditing)
{
    FrameOwner owner;
    auto* widget = new KVXBaseWidget(&owner);
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(widget, &focus);
    EXPECT_EQ(owner.active, widget);

    // Reset so that the next checks see a fresh report. Through the event filter, focus gained by
    // the Tab key is not reported, while focus gained by the mouse is.
    owner.active = nullptr;
    QFocusEvent tabFocus(QEvent::FocusIn, Qt::TabFocusReason);
    widget->eventFilter(widget, &tabFocus);
    EXPECT_EQ(owner.active, nullptr);
    widget->eventFilter(widget, &focus);
    EXPECT_EQ(owner.active, widget);

    EXPECT_FALSE(widget->canCopy() || widget->canPaste() || widget->canCut());
    EXPECT_TRUE(widget->QueryEnable() && widget->QueryVisible());

    // This parent has no onActiveFrameChanged slot, yet the signal is still emitted once. The
    // child is declared after its parent, so it is destroyed first and the parent does not try to
    // delete a stack object.
    QWidget plainParent;
    KVXBaseWidget quiet(&plainParent);
    QSignalSpy spy(&quiet, &KVXBaseWidget::sigActived);
    QApplication::sendEvent(&quiet, &focus);
    EXPECT_EQ(spy.count(), 1);
}

TEST(KVXDockableWidgetTest, FramesItsContent)
{
    ProbeDockable dock;
    auto* content = new QWidget;
    dock.addCenterContent(content);
    QWidget* frame = dock.findChild<QWidget*>(QStringLiteral("DockableFrame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(content->parentWidget(), frame);
    EXPECT_EQ(frame->layout()->contentsMargins(), QMargins(1, 1, 1, 1));
    EXPECT_EQ(dock.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    // The border is switched by renaming the frame, so style rules for the other name apply. A
    // lookup by the old name would now fail, which is why the pointer found earlier is used.
    dock.addTopBorder();
    EXPECT_EQ(frame->objectName(), QStringLiteral("DockableFrame_WithTopBorder"));
}

#include "DialogTest.moc"
