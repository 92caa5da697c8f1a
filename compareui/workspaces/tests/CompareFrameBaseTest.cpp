#include "CompareWorkspaceFixture.h"

#include "KVXUtilityAboutFrame.h"
#include "IVNLActionContainer.h"
#include "VNLAction.h"
#include "workspaces/caddb/TCADDifferFrameFactory.h"
#include "workspaces/drawing/HDDifferFrameFactory.h"
#include "workspaces/picture/ImageDifferFrameFactory.h"
#include "workspaces/shared/CompareFrameBase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QToolBar>

#include <memory>

namespace {

using FrameMaker = IVNLFrame* (*)(QWidget*, IVNLFrame*, IVNLUIService*, const QString&, const QString&);
using ToolBarFiller = void (*)(IVNLFrame*, QToolBar*);

struct FrameFamily
{
    const char* name;
    FrameMaker make;
    // Null for a family whose frame fills no host tool bar of its own.
    ToolBarFiller resetToolBar;
};

const FrameFamily kFrameFamilies[] = {
    {"drawing", &createHDDifferFrame, &hdDifferFrameResetToolBar},
    {"picture", &createImageDifferFrame, &imageDifferFrameResetToolBar},
    {"database", &createTCADDifferFrame, nullptr},
};

class CompareFrameBaseTest : public cmpws::LogFixture
{
protected:
    static std::unique_ptr<CompareFrameBase> make(const FrameFamily& family)
    {
        IVNLFrame* frame =
            family.make(nullptr, nullptr, nullptr, QString(), QString::fromLatin1(family.name));
        return std::unique_ptr<CompareFrameBase>(dynamic_cast<CompareFrameBase*>(frame));
    }
};

} // namespace

// The about box is a child of the frame: a frame closed while the box runs takes the box with it, and the
// command that ran the box must not delete it again.
TEST_F(CompareFrameBaseTest, FrameMayCloseWhileItsAboutBoxRuns)
{
    for (const FrameFamily& family : kFrameFamilies) {
        std::unique_ptr<CompareFrameBase> frame = make(family);
        ASSERT_TRUE(frame) << family.name;
        bool boxSeen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* about = qobject_cast<KVXUtilityAboutFrame*>(widget);
                if (about && about->isVisible() && about->parentWidget() == frame.get()) {
                    boxSeen = true;
                    poll.stop();
                    frame.reset();
                    return;
                }
            }
        });
        poll.start(10);
        CompareFrameBase* running = frame.get();
        running->onAbout();
        EXPECT_TRUE(boxSeen) << family.name;
        EXPECT_FALSE(frame) << family.name;
    }
}

// The host's tool bar takes its show-file boxes with it; the frame goes on with the ribbon's, and a new
// bar gets boxes that show what the ribbon's show.
TEST_F(CompareFrameBaseTest, HostToolBarMayGoWithItsShowFileBoxes)
{
    for (const FrameFamily& family : kFrameFamilies) {
        if (!family.resetToolBar)
            continue;
        std::unique_ptr<CompareFrameBase> frame = make(family);
        ASSERT_TRUE(frame) << family.name;
        auto bar = std::make_unique<QToolBar>();
        family.resetToolBar(frame.get(), bar.get());
        ASSERT_NE(frame->toolBarShowFile1Box(), nullptr) << family.name;
        bar.reset();
        EXPECT_EQ(frame->toolBarShowFile1Box(), nullptr) << family.name;
        EXPECT_EQ(frame->toolBarShowFile2Box(), nullptr) << family.name;
        frame->showFile1Box()->setChecked(false);
        frame->refreshActions();
        EXPECT_FALSE(frame->showFile1Box()->isChecked()) << family.name;

        QToolBar again;
        family.resetToolBar(frame.get(), &again);
        ASSERT_NE(frame->toolBarShowFile1Box(), nullptr) << family.name;
        EXPECT_FALSE(frame->toolBarShowFile1Box()->isChecked()) << family.name;
        EXPECT_TRUE(frame->toolBarShowFile2Box()->isChecked()) << family.name;
        frame->toolBarShowFile1Box()->setChecked(true);
        EXPECT_TRUE(frame->showFile1Box()->isChecked()) << family.name;
        frame.reset();
    }
}

// The offset commands and the show-file boxes act on the overlay: they follow its toggle at once, not only
// at the framework's next refresh of the actions.
TEST_F(CompareFrameBaseTest, OffsetCommandsFollowTheOverlayToggleAtOnce)
{
    for (const FrameFamily& family : kFrameFamilies) {
        if (!family.resetToolBar)
            continue; // The database frame keeps its commands enabled whatever it shows.
        std::unique_ptr<CompareFrameBase> frame = make(family);
        ASSERT_TRUE(frame) << family.name;
        QAction* overlay = frame->frameAction(QStringLiteral("acOverlayView"))->qAction();
        for (int click = 0; click < 2; ++click) {
            overlay->trigger();
            const bool shown = overlay->isChecked();
            for (const char* name : {"acAlign", "acAlignUp", "acAlignDown", "acAlignLeft", "acAlignRight"})
                EXPECT_EQ(frame->frameAction(QString::fromLatin1(name))->qAction()->isEnabled(), shown)
                    << family.name << " " << name << (shown ? " with" : " without") << " the overlay";
            EXPECT_EQ(frame->showFile2Box()->isEnabled(), shown) << family.name;
        }
    }
}

// The placeholder command "None" holds a place in the ribbon's View group and is never shown, not even after
// the framework's refresh, which gives every command its own visible flag back.
TEST_F(CompareFrameBaseTest, PlaceholderCommandStaysHiddenAfterARefresh)
{
    for (const FrameFamily& family : kFrameFamilies) {
        std::unique_ptr<CompareFrameBase> frame = make(family);
        ASSERT_TRUE(frame) << family.name;
        auto* none =
            dynamic_cast<VNLAction*>(frame->getActionContainer()->findAction(QStringLiteral("acNone")));
        ASSERT_TRUE(none && none->qAction()) << family.name;
        EXPECT_FALSE(none->qAction()->isVisible()) << family.name;
        frame->refreshActions();
        EXPECT_FALSE(none->qAction()->isVisible()) << family.name;
        EXPECT_TRUE(frame->frameAction(QStringLiteral("acOverlayView"))->qAction()->isVisible())
            << family.name;
    }
}
