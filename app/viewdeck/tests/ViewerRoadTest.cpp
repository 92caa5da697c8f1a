// The steps of the end-to-end viewer and compare roads (scripts/e2e) that a person takes in the viewer
// frame, in one process: files typed into the open dialog, a file double-clicked in the directory view
// before any login, and the second drawing of a comparison typed into the open dialog of the compare
// dialog's right view.
#include "CompareSimpleDialog.h"
#include "DirViewer.h"
#include "TPdfViewer.h"
#include "ViewActionForCompare.h"
#include "ViewDeckTestSupport.h"
#include "ViewerFrameAction.h"
#include "workspaces/drawing/HDFileViewWidget.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace ViewDeckTest;

namespace {

class ViewerRoadTest : public ViewerFrameFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ViewActionForCompare::setPartnerPicker(nullptr);
        ViewerFrameFixture::SetUp();
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// Runs step once the compare dialog is up and its left view shows the current drawing; polls without
// blocking, since the poll runs inside the dialog's own event loop.
void whenCompareDialogReady(std::function<void(CompareSimpleDialog*)> step, int triesLeft = 400)
{
    QTimer::singleShot(50, [step, triesLeft] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CompareSimpleDialog*>(w);
            auto* left = dialog ? qobject_cast<HDFileViewWidget*>(dialog->leftView()) : nullptr;
            if (dialog && dialog->isVisible() && left && left->hasOpend()) {
                step(dialog);
                return;
            }
        }
        if (triesLeft > 0)
            whenCompareDialogReady(step, triesLeft - 1);
    });
}

// Types a path into the open dialog that the next step brings up, from the event loop the dialog runs.
void typeIntoNextFileDialog(const QString& file, bool& typed)
{
    QTimer::singleShot(100, [file, &typed] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(files, nullptr);
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, file);
        QTest::keyClick(name, Qt::Key_Return);
        typed = true;
    });
}

} // namespace

TEST_F(ViewerRoadTest, FileDoubleClickedInTheDirectoryViewOpensInATab)
{
    writePdf(path(QStringLiteral("listed.pdf")), 2);
    emit frame->dirViewer()->fileDoubleClicked(path(QStringLiteral("listed.pdf")));
    ASSERT_EQ(frame->tabBar()->count(), 1);
    EXPECT_EQ(frame->currentTabText(), QStringLiteral("listed.pdf"));
    EXPECT_NE(frame->currentPdfViewer(), nullptr);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

// Open on the frame tool bar, the file typed into the dialog: a PDF, then a picture, each in its tab.
TEST_F(ViewerRoadTest, FilesTypedIntoTheOpenDialogOpenInTabs)
{
    writePdf(path(QStringLiteral("typed.pdf")), 3);
    writePng(path(QStringLiteral("typed.png")));
    int tabs = 0;
    for (const char* name : {"typed.pdf", "typed.png"}) {
        bool typed = false;
        typeIntoNextFileDialog(path(QString::fromLatin1(name)), typed);
        frame->openAction()->qAction()->trigger();
        EXPECT_TRUE(typed) << name;
        ASSERT_EQ(frame->tabBar()->count(), ++tabs) << name;
        EXPECT_EQ(frame->currentTabText(), QString::fromLatin1(name));
    }
    EXPECT_EQ(ViewerModuleGroupFrame::lastDir(), dir.path());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

// As a person does it: the right view's open button, the second drawing typed into the file dialog.
TEST_F(ViewerRoadTest, PartnerTypedIntoTheRightViewsOpenDialogStartsTheCompare)
{
    writeDxf(path(QStringLiteral("rev-a.dxf")));
    writeDxf(path(QStringLiteral("rev-b.dxf")));
    openAndWait(frame, path(QStringLiteral("rev-a.dxf")));
    QSignalSpy spy(frame->compareAction(), &ViewActionForCompare::sigCompare);
    bool typed = false;
    whenCompareDialogReady([&](CompareSimpleDialog* dialog) {
        auto* open = dialog->rightView()->findChild<QPushButton*>(QStringLiteral("KVXPushButton_0"));
        ASSERT_NE(open, nullptr);
        // The file dialog is modal: it is answered from the event loop it runs.
        typeIntoNextFileDialog(path(QStringLiteral("rev-b.dxf")), typed);
        open->click();
    });
    EXPECT_TRUE(frame->compareAction()->doAction());
    EXPECT_TRUE(typed);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.first().at(0).toString(), path(QStringLiteral("rev-a.dxf")));
    EXPECT_EQ(spy.first().at(1).toString(), path(QStringLiteral("rev-b.dxf")));
}
