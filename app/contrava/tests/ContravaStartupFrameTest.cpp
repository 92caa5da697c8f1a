// The start page and its document window.
#include "ContravaStartupFrame.h"
#include "MainFormTestSupport.h"
#include "TrelvoStartupMDIChild.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// Clicks the start page's button and counts the newProject signals, then follows the page inside
// its document window, which makes it in initialize() and takes it along when deleted.
TEST(ContravaStartupFrame, EachClickAsksForOneNewProject)
{
    ContravaStartupFrame frame;
    auto* button = frame.findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Trelvo"));
    EXPECT_EQ(button->maximumWidth(), 140);
    EXPECT_EQ(button->maximumHeight(), 100);
    QSignalSpy spy(&frame, &ContravaStartupFrame::newProject);
    frame.resize(400, 300);
    frame.show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 2);
}

TEST(ContravaStartupFrame, StartupWindowHasItsFrameAndNoPlugins)
{
    auto form = MainFormTest::makeForm();
    auto* child = new TrelvoStartupMDIChild(form.get());
    // The frame does not exist until initialize() has run, so callers must expect null before
    // that.
    EXPECT_EQ(child->startupFrame(), nullptr);
    child->initialize(nullptr, nullptr);
    ContravaStartupFrame* frame = child->startupFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), child);
    // The start page itself serves as the window's workspace frame.
    EXPECT_EQ(child->workSpaceFrame(), frame);
    EXPECT_EQ(frame->getUIPlugin(), nullptr);
    EXPECT_EQ(frame->childCount(), 0);
    // Clears itself when the frame is destroyed, which shows that deleting the window deletes its
    // child.
    QPointer<ContravaStartupFrame> watch(frame);
    delete child;
    EXPECT_TRUE(watch.isNull());
}
