// The compare entry and the view actions.
#include "CompareSimpleDialog.h"
#include "KVXTitleBarBase.h"
#include "TPdfPageNoEdit.h"
#include "TPdfViewer.h"
#include "VNLActionContainer.h"
#include "ViewActionForCompare.h"
#include "ViewActionForDWG.h"
#include "ViewActionForDwgLayout.h"
#include "ViewActionForPDFNoEdit.h"
#include "ViewDeckTestSupport.h"
#include "ViewerActionForPDF.h"
#include "model/GUtilFunc.h"
#include "results/HDCompareLog.h"
#include "results/HDCompareRecord.h"
#include "viewers/PDFViewer.h"
#include "viewers/PictureRegistry.h"
#include "viewers/tests/PictureReads.h"
#include "viewers/tests/SidewaysPhoto.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/picture/ImageCombineViewWidget.h"
#include "workspaces/picture/ImageCompareWidgets.h"
#include "workspaces/picture/ImageDifferFrame.h"
#include "workspaces/picture/ImageDifferFrameFactory.h"
#include "workspaces/picture/ImageFileViewWidget.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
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

// Gives each test its own temporary folder and a partner picker that answers from pickerAnswer
// instead of showing a dialog. A test that wants the real compare dialog first sets the picker to
// null.
class CompareEntryTest : public ViewerFrameFixture
{
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once; gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(dir.isValid());
        ViewActionForCompare::setPartnerPicker([this](const QString& file, bool isDwg, QWidget*) {
            // Logs the call as the file, a bar and the drawing flag; the tests look only at how
            // many entries there are.
            pickerCalls << QStringLiteral("%1|%2").arg(file).arg(isDwg);
            return pickerAnswer;
        });
        ViewerFrameFixture::SetUp();
    }
    void TearDown() override
    {
        ViewerFrameFixture::TearDown();
        // The picker is static and its lambda holds this fixture, which gtest destroys after the
        // test. Left in place, it could be called on a dead object by a later test.
        ViewActionForCompare::setPartnerPicker(nullptr);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void addRecord(const QString& file1, const QString& file2)
    {
        // The key is "[img]" plus the first file alone, so two pairs with the same first file also
        // share a key.
        HDCompareRecord record = HDCompareLogTreeNavigator::getInstance()->compareLog()->getOrCreateRecord(
            QStringLiteral("[img]") + file1);
        record.setFile1(file1);
        record.setFile2(file2);
    }

    // Removes the folder when the fixture is destroyed, which is after TearDown, so the files are
    // still there while the frame is taken down.
    QTemporaryDir dir;
    QStringList pickerCalls;
    QString pickerAnswer;
};

using DialogCheck = std::function<void(CompareSimpleDialog*)>;
using DialogReady = std::function<bool(CompareSimpleDialog*)>;

// Runs the check once the compare dialog is up and ready (it reads its left view's file once shown); polls
// without blocking, since the poll may run inside the view's own wait.
void whenDialogUp(DialogCheck check, DialogReady ready = nullptr, int triesLeft = 400)
{
    // Each poll is a single shot that arms the next with one try fewer. Starting at 400 that makes
    // 401 polls at 50 ms, about 20 seconds, after which it gives up silently; callers therefore
    // set a flag in the check and test it afterwards. The functions are copied into the timer, but
    // anything they capture by reference must still exist when it fires.
    QTimer::singleShot(50, [check, ready, triesLeft] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<CompareSimpleDialog*>(w))
                if (dialog->isVisible() && (!ready || ready(dialog))) {
                    check(dialog);
                    // Leaves before the next poll is armed, so the check runs once at most. It
                    // also ends the walk over the widget list, whose later entries the check may
                    // have closed.
                    return;
                }
        if (triesLeft > 0)
            whenDialogUp(check, ready, triesLeft - 1);
    });
}

// What the message boxes said while action ran; the user closes each as it comes. With CONTRAVA_TEST_SHOTS
// set, each box is saved there as a picture first.
QStringList toldWhile(const std::function<void()>& action)
{
    QStringList told;
    QTimer user;
    user.setInterval(20);
    const QString shots = QString::fromLocal8Bit(qgetenv("CONTRAVA_TEST_SHOTS"));
    // The lambda captures locals by reference. That holds because the timer is a local too, so its
    // ticks end with this function.
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                // The text is taken before accept hides the box. A hidden box fails the isVisible
                // test on the next tick, so it is not counted twice.
                told << box->text();
                // The file name carries a hash of the text, so a box with the same message
                // overwrites the earlier picture instead of adding one.
                if (!shots.isEmpty())
                    box->window()->grab().save(
                        QStringLiteral("%1/message-%2.png").arg(shots).arg(qHash(box->text())));
                box->accept();
            }
    });
    user.start();
    // Ticks arrive only while an event loop runs inside action. A modal box runs one itself;
    // otherwise action has to wait, for example with QTest::qWaitFor.
    action();
    return told;
}

// One case of the order test: where the open file stands in the log, and the two file names the
// signal must carry, in order and joined by a comma.
struct RecordCase
{
    int place; // 0: no record, 1: the file is a record's first, 2: its second
    const char* expected;
};

class CompareOrder : public CompareEntryTest, public ::testing::WithParamInterface<RecordCase>
{
};

// The log decides the order, not the open tab. For place 2 the record is partner.png, cur.png, so
// partner.png must come first although cur.png is the open file. For place 0 the open file comes
// first and the picker's chosen.png second.
TEST_P(CompareOrder, EmittedInTheLoggedOrder)
{
    const RecordCase c = GetParam();
    // Only cur.png is written. The partner and the chosen file are mere paths, and the signal is
    // expected for them all the same.
    writePng(path(QStringLiteral("cur.png")));
    const QString current = path(QStringLiteral("cur.png"));
    const QString partner = path(QStringLiteral("partner.png"));
    if (c.place == 1)
        addRecord(current, partner);
    else if (c.place == 2)
        addRecord(partner, current);
    // Set in all three cases, so that a record passed over by mistake would show up as chosen.png
    // in the result.
    pickerAnswer = path(QStringLiteral("chosen.png"));
    openAndWait(frame, current);
    QSignalSpy spy(frame->compareAction(), &ViewActionForCompare::sigCompare);
    EXPECT_TRUE(frame->compareAction()->doAction());
    // ASSERT rather than EXPECT, because the next lines read the first emission.
    ASSERT_EQ(spy.count(), 1);
    // Only the file names are compared, since the temporary folder differs from run to run.
    const QString got = QFileInfo(spy.first().at(0).toString()).fileName() + "," +
                        QFileInfo(spy.first().at(1).toString()).fileName();
    EXPECT_EQ(got, QString::fromLatin1(c.expected));
    // The dialog only for a file without a partner.
    EXPECT_EQ(pickerCalls.size(), c.place == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Records, CompareOrder,
                         ::testing::Values(RecordCase{0, "cur.png,chosen.png"},
                                           RecordCase{1, "cur.png,partner.png"},
                                           RecordCase{2, "partner.png,cur.png"}),
                         [](const ::testing::TestParamInfo<RecordCase>& info) {
                             // Gives Place0, Place1 and Place2. gtest needs these suffixes to be
                             // unique and made of letters, digits and underscores.
                             return "Place" + std::to_string(info.param.place);
                         });

TEST_F(CompareEntryTest, NothingWithoutADocumentOrWhenTheDialogIsClosed)
{
    QSignalSpy spy(frame->compareAction(), &ViewActionForCompare::sigCompare);
    EXPECT_FALSE(frame->compareAction()->QueryEnable());
    // False means there was no document to work on. Further down, an unanswered picker still gives
    // true, so the return value alone does not say whether a comparison was requested.
    EXPECT_FALSE(frame->compareAction()->doAction());
    writePng(path(QStringLiteral("alone.png")));
    openAndWait(frame, path(QStringLiteral("alone.png")));
    EXPECT_TRUE(frame->compareAction()->QueryEnable());
    // An empty answer stands for a dialog closed without a choice: the action counts as done, but
    // no signal follows.
    pickerAnswer.clear();
    EXPECT_TRUE(frame->compareAction()->doAction());
    EXPECT_EQ(spy.count(), 0);
    // A document whose file went away: the user is told which file and why.
    QFile::remove(path(QStringLiteral("alone.png")));
    EXPECT_FALSE(frame->compareAction()->doAction());
    EXPECT_EQ(spy.count(), 0);
    // The box is looked up after doAction has returned and is still visible, so this message does
    // not hold up the caller. It is found by its object name among the frame's children.
    auto* box = frame->findChild<QMessageBox*>(QStringLiteral("compareFileProblem"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // The message shows the path with the platform's separators, so the expected text is converted
    // too; on Windows the two forms differ.
    EXPECT_EQ(box->text(), QStringLiteral("%1 cannot be compared.\nThe file is missing.")
                               .arg(QDir::toNativeSeparators(path(QStringLiteral("alone.png")))));
    box->accept();
}

// The test application has no slotRunCompare: the action says so in the log instead of failing silently.
TEST_F(CompareEntryTest, MissingApplicationSlotIsKnown)
{
    EXPECT_FALSE(frame->compareAction()->isConnectedToApplication());
}

TEST_F(CompareEntryTest, DrawingWithoutRecordRunsTheDialog)
{
    // Takes out the picker installed by SetUp, so that doAction runs the real dialog.
    ViewActionForCompare::setPartnerPicker(nullptr);
    writeDxf(path(QStringLiteral("first.dxf")));
    writeDxf(path(QStringLiteral("second.dxf")));
    openAndWait(frame, path(QStringLiteral("first.dxf")));
    QSignalSpy spy(frame->compareAction(), &ViewActionForCompare::sigCompare);
    bool checked = false;
    // Armed before doAction, because that call does not return until the dialog has closed.
    whenDialogUp(
        [&](CompareSimpleDialog* dialog) {
            checked = true;
            auto* left = qobject_cast<HDFileViewWidget*>(dialog->leftView());
            auto* right = qobject_cast<HDFileViewWidget*>(dialog->rightView());
            ASSERT_TRUE(left && right);
            EXPECT_EQ(dialog->size(), QSize(800, 600));
            // One close button: the dialog's own header, not the frame's title row as well.
            EXPECT_TRUE(!dialog->titleWidget() || dialog->titleWidget()->isHidden());
            EXPECT_TRUE(left->hasOpend());
            EXPECT_EQ(left->getCurrentLayoutName(), QStringLiteral("Model"));
            // The user opens the second drawing in the right view.
            right->open(path(QStringLiteral("second.dxf")), true, QStringLiteral("Model"));
        },
        [](CompareSimpleDialog* dialog) {
            // Holds the check back until the left view has read first.dxf; before that, hasOpend
            // and the layout name could not be tested. A view of another type counts as not ready.
            auto* left = qobject_cast<HDFileViewWidget*>(dialog->leftView());
            return left && left->hasOpend();
        });
    // No button is pressed in the dialog. Opening a fitting file in the right view is enough to
    // close it, and the pair is then emitted.
    EXPECT_TRUE(frame->compareAction()->doAction());
    EXPECT_TRUE(checked);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.first().at(0).toString(), path(QStringLiteral("first.dxf")));
    EXPECT_EQ(spy.first().at(1).toString(), path(QStringLiteral("second.dxf")));
}

TEST_F(CompareEntryTest, EscapeClosesTheDialogWithoutCompare)
{
    ViewActionForCompare::setPartnerPicker(nullptr);
    writeDxf(path(QStringLiteral("only.dxf")));
    openAndWait(frame, path(QStringLiteral("only.dxf")));
    QSignalSpy spy(frame->compareAction(), &ViewActionForCompare::sigCompare);
    bool pressed = false;
    whenDialogUp(
        [&](CompareSimpleDialog* dialog) {
            pressed = true;
            // Escape goes through QDialog's own key handling, which rejects the dialog. The action
            // still returns true; only the signal stays away.
            QTest::keyClick(dialog, Qt::Key_Escape);
        },
        [](CompareSimpleDialog* dialog) {
            auto* left = qobject_cast<HDFileViewWidget*>(dialog->leftView());
            return left && left->hasOpend();
        });
    EXPECT_TRUE(frame->compareAction()->doAction());
    EXPECT_TRUE(pressed);
    EXPECT_EQ(spy.count(), 0);
}

// The dialog offers only files the compare window takes with the current one, and never closes on a
// file it could not compare: the window would open only to refuse the pair.
TEST_F(CompareEntryTest, DialogTakesOnlyAComparablePartner)
{
    // Drawings go only with drawings, while PDF documents and pictures go with each other. The
    // capitals in other.DWG check that the case of the suffix does not matter.
    const struct
    {
        const char* current;
        const char* chosen;
        bool taken;
    } cases[] = {{"plan.dxf", "other.pdf", false}, {"plan.dxf", "other.png", false},
                 {"plan.dxf", "other.DWG", true},  {"doc.pdf", "other.dxf", false},
                 {"doc.pdf", "other.png", true},   {"pic.png", "other.pdf", true}};
    // None of these files is written to the folder, so the dialog has to decide by name alone, and
    // a fitting name is accepted without the file being there.
    for (const auto& c : cases) {
        const QString current = path(QString::fromLatin1(c.current));
        const QString chosen = path(QString::fromLatin1(c.chosen));
        const std::string what = std::string(c.current) + " with " + c.chosen;
        CompareSimpleDialog dialog(current, GUtilFunc::IsCADFile(current));
        // The cast gives null when the right view is no drawing view, and the filter checks are
        // then skipped.
        if (auto* right = qobject_cast<HDFileViewWidget*>(dialog.rightView())) {
            EXPECT_EQ(right->fileFilter(), HDFileViewWidget::drawingFileFilter()) << what;
            EXPECT_FALSE(right->offers(path(QStringLiteral("x.pdf")))) << what;
        }
        dialog.show();
        // Calling the slot directly tests the decision on the choice without reading the file.
        dialog.slotFileOpened(chosen);
        // Stays null when the partner is taken. For a refused one the box is a child of the dialog
        // and must name the chosen file.
        auto* refusal = dialog.findChild<QMessageBox*>(QStringLiteral("compareRefusal"));
        if (c.taken) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << what;
            EXPECT_EQ(dialog.selectedFile(), chosen) << what;
            EXPECT_EQ(refusal, nullptr) << what;
        } else {
            EXPECT_TRUE(dialog.isVisible()) << what;
            EXPECT_TRUE(dialog.selectedFile().isEmpty()) << what;
            ASSERT_NE(refusal, nullptr) << what;
            EXPECT_TRUE(refusal->text().contains(QString::fromLatin1(c.chosen))) << what;
        }
    }
}

// A drawing chosen in the dialog that cannot be read: after the message the right view offers its file
// button again, and the dialog stays for another choice.
TEST_F(CompareEntryTest, AnUnreadableChoiceLeavesTheFileButtonForAnother)
{
    writeDxf(path(QStringLiteral("plan.dxf")));
    // The suffix is that of a drawing but the content is not, so the file passes the check by kind
    // and fails only when it is read.
    writeFile(path(QStringLiteral("garbage.dxf")), QByteArray("this is no drawing at all\n"));
    CompareSimpleDialog dialog(path(QStringLiteral("plan.dxf")), true);
    dialog.show();
    auto* right = qobject_cast<HDFileViewWidget*>(dialog.rightView());
    ASSERT_NE(right, nullptr);
    // The view's message waits for the user, who closes it.
    const QStringList told =
        toldWhile([&] { right->open(path(QStringLiteral("garbage.dxf")), true, QStringLiteral("Model")); });
    // Exactly one message: the view reports the failed read, and the dialog must not add a refusal
    // of its own.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QStringLiteral("garbage.dxf"))) << told.first().toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.selectedFile().isEmpty());
    EXPECT_EQ(right->currentPage(), HDFileViewWidget::EmptyPage);
    auto* fileButton = right->findChild<QPushButton*>(QStringLiteral("KVXPushButton_0"));
    ASSERT_NE(fileButton, nullptr);
    EXPECT_TRUE(fileButton->isVisible());
    const QString shots = QString::fromLocal8Bit(qgetenv("CONTRAVA_TEST_SHOTS"));
    if (!shots.isEmpty())
        dialog.grab().save(shots + QStringLiteral("/compare-dialog-after-failed-read.png"));
}

// A drawing chosen beside a picture is told which files the view takes, as the drawing view tells a
// picture; a picture cut short and an empty PDF are told as such. The dialog stays for another choice.
TEST_F(CompareEntryTest, AnUnfitPartnerBesideAPictureIsTold)
{
    writePng(path(QStringLiteral("pic.png")));
    writeDxf(path(QStringLiteral("plan.dxf")));
    // Six bytes are no complete drawing, yet the expected message is the one about file kinds, as
    // for plan.dxf. The kind is therefore judged before the content.
    writeFile(path(QStringLiteral("plan.dwg")), QByteArray("AC1015"));
    writeFile(path(QStringLiteral("empty.pdf")), QByteArray());
    const QByteArray photo = sidewaysphoto::jpeg(1);
    // Keeps the first half of the bytes, 500 of 1000 for instance. The file still begins like a
    // JPEG but ends too early, so it must be told as damaged and not as a wrong kind.
    writeFile(path(QStringLiteral("cut.jpg")), photo.left(photo.size() / 2));
    // Built from the view's own filter, so the expectation follows when the view's list of file
    // kinds changes.
    const QString chooseAnother = QStringLiteral("cannot be opened here. Choose a file of these kinds: ") +
                                  ImageFileViewWidget::openFileFilter();
    const struct
    {
        const char* name;
        QString says;
    } cases[] = {{"plan.dxf", chooseAnother},
                 {"plan.dwg", chooseAnother},
                 {"cut.jpg", QStringLiteral("the file is damaged")},
                 {"empty.pdf", QStringLiteral("the file is empty")}};
    // One dialog serves all four cases, so each failure also has to leave it ready for the next
    // choice.
    CompareSimpleDialog dialog(path(QStringLiteral("pic.png")), false);
    dialog.show();
    auto* right = qobject_cast<ImageFileViewWidget*>(dialog.rightView());
    ASSERT_NE(right, nullptr);
    for (const auto& c : cases) {
        const QString chosen = path(QString::fromLatin1(c.name));
        // A picture is read off the window's thread: told once its read ends.
        const QStringList told = toldWhile([&] {
            right->open(chosen, true);
            // Besides waiting for the read, this keeps the event loop running, which lets the
            // timer in toldWhile find and close the message box.
            QTest::qWaitFor([&] { return !right->isLoading(); }, 60000);
        });
        ASSERT_EQ(told.size(), 1) << c.name;
        EXPECT_TRUE(told.first().contains(chosen)) << told.first().toStdString();
        EXPECT_TRUE(told.first().contains(c.says)) << told.first().toStdString();
        EXPECT_TRUE(dialog.isVisible()) << c.name;
        EXPECT_TRUE(dialog.selectedFile().isEmpty()) << c.name;
        EXPECT_EQ(right->currentPage(), ImageFileViewWidget::EmptyPage) << c.name;
    }
}

TEST_F(CompareEntryTest, PictureGetsTwoImageViews)
{
    ViewActionForCompare::setPartnerPicker(nullptr);
    writePng(path(QStringLiteral("pic.png")));
    openAndWait(frame, path(QStringLiteral("pic.png")));
    bool images = false;
    // Needs no ready function: only the types of the two views are checked, not what they have
    // read.
    whenDialogUp([&](CompareSimpleDialog* dialog) {
        images = qobject_cast<ImageFileViewWidget*>(dialog->leftView()) &&
                 qobject_cast<ImageFileViewWidget*>(dialog->rightView());
        // Ends the dialog so that doAction can return; without it the call would wait for a user.
        dialog->reject();
    });
    EXPECT_TRUE(frame->compareAction()->doAction());
    EXPECT_TRUE(images);
}

// On its way from the viewer through the compare dialog to the compare window each picture is read once:
// picture 1 as the viewer opens it, picture 2 as the dialog's right view does. The dialog shows picture 1
// as the viewer read it, and the window shows both as they were read: the same pixels, held once.
TEST_F(CompareEntryTest, PicturePairIsReadOnceFromTheViewerToTheCompareWindow)
{
    ViewActionForCompare::setPartnerPicker(nullptr);
    const QString file1 = path(QStringLiteral("rev-a.png")), file2 = path(QStringLiteral("rev-b.png"));
    writePng(file1);
    writePng(file2);
    // As the user's files are: written well before they are compared.
    ASSERT_TRUE(picturereads::writtenAgo(file1));
    ASSERT_TRUE(picturereads::writtenAgo(file2));
    // QImage copies that share their pixels have the same cacheKey, while a second decoding of the
    // file gets a new one. Equal keys thus prove that the picture was passed on and not read
    // again. A view without tiles gives 0.
    const auto tileKey = [](const ImageFileViewWidget* view) {
        return view->image().tiles().isEmpty() ? 0 : view->image().tiles().first().image.cacheKey();
    };
    // Made before the file is opened, so that the viewer's own read is counted as well.
    picturereads::Counter reads;
    openAndWait(frame, file1);
    ASSERT_NE(frame->currentPdfViewer(), nullptr);
    const qint64 viewerKey = frame->currentPdfViewer()->viewer()->getImage().cacheKey();

    // The compare window, made and given the pair as the compare host does once the viewer's signal is over.
    std::unique_ptr<ImageDifferFrame> window;
    QObject::connect(frame->compareAction(), &ViewActionForCompare::sigCompare, frame,
                     [&window, this](const QString& a, const QString& b) {
                         // The paths are copied into the inner lambda, because the signal's
                         // references may be gone when the timer fires. The window is reached by
                         // reference and gets filled once the event loop runs again, at the latest
                         // in the qWaitFor below.
                         QTimer::singleShot(0, frame, [&window, a, b] {
                             window.reset(dynamic_cast<ImageDifferFrame*>(createImageDifferFrame()));
                             window->compareWidgets()->getView1()->open(a, false);
                             window->compareWidgets()->getView2()->open(b, false);
                         });
                     });
    qint64 dialogKey = 0;
    whenDialogUp(
        [&](CompareSimpleDialog* dialog) {
            // Taken only after the ready function has seen the left view open; earlier there might
            // be no tiles and the key would be 0.
            dialogKey = tileKey(qobject_cast<ImageFileViewWidget*>(dialog->leftView()));
            // The user opens picture 2 in the right view.
            qobject_cast<ImageFileViewWidget*>(dialog->rightView())->open(file2, true);
        },
        [](CompareSimpleDialog* dialog) {
            auto* left = qobject_cast<ImageFileViewWidget*>(dialog->leftView());
            return left && left->hasOpend();
        });
    EXPECT_TRUE(frame->compareAction()->doAction());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The window is null until the timer has fired, so it is tested first; both views must
            // then have finished opening.
            return window && window->compareWidgets()->getView1()->hasOpend() &&
                   window->compareWidgets()->getView2()->hasOpend();
        },
        30000));
    EXPECT_EQ(reads.of(QStringLiteral("rev-a.png")), 1);
    EXPECT_EQ(reads.of(QStringLiteral("rev-b.png")), 1);
    EXPECT_EQ(dialogKey, viewerKey);
    ImageCompareWidgets* widgets = window->compareWidgets();
    EXPECT_EQ(tileKey(widgets->getView1()), viewerKey);
    // No key of picture 2 was kept, so only its presence is checked here. That the window took
    // over the dialog's pixels follows from its read count of 1.
    EXPECT_FALSE(widgets->getView3()->sourceImage2().tiles().isEmpty());
    // Taken: the registry keeps nothing for anyone else.
    EXPECT_EQ(PictureRegistry::handedOn(), 0);
}

TEST_F(CompareEntryTest, KindActionsFollowTheTab)
{
    auto* container = static_cast<VNLActionContainer*>(frame->getActionContainer());
    auto* pdfAction = new ViewerActionForPDF(QStringLiteral("PdfOnly"), QString(), container, frame);
    auto* dwgAction = new ViewActionForDWG(QStringLiteral("DwgOnly"), QString(), container, frame);
    // An action without a frame has no current tab to ask about, and must stay hidden instead of
    // failing.
    auto* orphan = new ViewerActionForPDF(QStringLiteral("NoFrame"), QString(), container, nullptr);
    EXPECT_FALSE(pdfAction->QueryVisible());
    EXPECT_FALSE(orphan->QueryVisible());
    writePdf(path(QStringLiteral("doc.pdf")), 2);
    writeDxf(path(QStringLiteral("plan.dxf")));
    openAndWait(frame, path(QStringLiteral("doc.pdf")));
    EXPECT_TRUE(pdfAction->QueryVisible());
    EXPECT_FALSE(dwgAction->QueryVisible());
    openAndWait(frame, path(QStringLiteral("plan.dxf")));
    EXPECT_FALSE(pdfAction->QueryVisible());
    EXPECT_TRUE(dwgAction->QueryVisible());
    // The current tab is a drawing here, so the action is hidden but still enabled: the tab's kind
    // governs visibility only.
    EXPECT_TRUE(pdfAction->QueryEnable());
    // qt_metacast finds a class by name along the chain of Q_OBJECT classes. The two checks show
    // that the action has its own meta-object and descends from HDBaseAction.
    EXPECT_NE(pdfAction->qt_metacast("ViewerActionForPDF"), nullptr);
    EXPECT_NE(pdfAction->qt_metacast("HDBaseAction"), nullptr);
}

TEST_F(CompareEntryTest, PageFieldActionReachesTheFrame)
{
    auto* container = static_cast<VNLActionContainer*>(frame->getActionContainer());
    auto* field = new ViewActionForPDFNoEdit(QStringLiteral("PageNo"), QString(), container, frame);
    auto* layout = new ViewActionForDwgLayout(QStringLiteral("Layouts"), QString(), container, frame);
    EXPECT_EQ(field->actionType(), 2);
    ASSERT_NE(field->getWidget(), nullptr);
    writePdf(path(QStringLiteral("doc.pdf")), 5);
    openAndWait(frame, path(QStringLiteral("doc.pdf")));
    // Fetches the state of the current tab: five pages, and page 1 as the current one.
    field->slotReset();
    EXPECT_EQ(field->pageCountLabel()->text(), QStringLiteral(" / 5"));
    EXPECT_EQ(field->pageField()->text(), QStringLiteral("1"));
    // From field to viewer: setting the text is enough to turn the page, without a key press.
    field->pageField()->setText(QStringLiteral("4"));
    EXPECT_EQ(frame->currentPdfViewer()->viewer()->currPageNo(), 4);
    // From viewer to field: the field shows 2 while the viewer stays on 4. The update must not
    // come back as an edit, or the two would drive each other.
    field->slotCurrentPageNoChanged(2);
    EXPECT_EQ(field->pageField()->text(), QStringLiteral("2"));
    EXPECT_EQ(frame->currentPdfViewer()->viewer()->currPageNo(), 4);

    writeDxf(path(QStringLiteral("plan.dxf")));
    openAndWait(frame, path(QStringLiteral("plan.dxf")));
    // The reset fills the chooser from the drawing that is now current. findText gives -1 for a
    // missing entry, so the check accepts Model at whatever position it is listed.
    layout->slotReset();
    EXPECT_GE(layout->layoutChooser()->findText(QStringLiteral("Model")), 0);
}

} // namespace
