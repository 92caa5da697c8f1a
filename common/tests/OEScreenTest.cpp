/*
 * Drives the selection rectangle of a running screen capture with synthetic mouse events and menu
 * actions, then checks geometry, cursor, clipboard, saved pictures and the complete signal. The
 * fixture starts a capture, clicks once so that the selection exists and gives it a fixed
 * rectangle, from which the tests go on. Points are given in the capture widget's coordinates and
 * mapped into the selection just before sending, because the selection itself moves and grows.
 * m_source supplies the path a save dialog would return and records the questions and errors.
 */
#include "CaptureTestSupport.h"
#include "KVXScreenshot.h"
#include "OEScreenshot.h"

#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A running capture with a selection at (100, 100), 200 by 100 (inclusive corners (299, 199)).
class SelectionTest : public CaptureFixture
{
protected:
    void SetUp() override
    {
        CaptureFixture::SetUp();
        m_capture = start();
        click(m_capture, QPoint(5, 5)); // on the desktop: creates the (hidden) selection
        m_selection = m_capture->selection();
        ASSERT_TRUE(m_selection);
        m_selection->selectRect(QRect(100, 100, 200, 100));
        // The clipboard outlives a single test, and the checks for a null pixmap depend on it
        // being empty at the start.
        QApplication::clipboard()->clear();
    }
    // Hover at a point of the capture widget, then drag to another with the left button.
    void drag(QPoint from, QPoint to)
    {
        // The hover sets the region and anchor that the press then works with. Each point is
        // mapped only when it's sent: by the release the selection may have moved, and the same
        // point has other local coordinates.
        moveTo(m_selection, m_selection->mapFromParent(from));
        sendMouse(m_selection, QEvent::MouseButtonPress, m_selection->mapFromParent(from), Qt::LeftButton,
                  Qt::LeftButton);
        moveTo(m_selection, m_selection->mapFromParent(to), Qt::LeftButton);
        sendMouse(m_selection, QEvent::MouseButtonRelease, m_selection->mapFromParent(to));
    }
    // Compares the exact text and gives null if no entry has it.
    QAction* menuAction(const QString& text)
    {
        for (QAction* action : m_selection->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    OEScreenshot* m_capture = nullptr;
    OEScreen* m_selection = nullptr;
};

} // namespace

TEST_F(SelectionTest, RegionCursorAndAnchorAtEachBand)
{
    // The edge bands are 7 pixels wide: with the left edge at 100, x = 106 still belongs to it and
    // 107 doesn't; with the right edge at 299, 293 does and 292 doesn't. Where two bands meet, the
    // corner wins. The anchor is a corner that the drag leaves in place, such as the bottom right
    // one for the top left region. Inside, it's the top left corner.
    struct Case
    {
        QPoint point;
        OEScreen::DIRECTION region;
        Qt::CursorShape cursor;
        QPoint anchor;
    } cases[] = {
        {{100, 100}, OEScreen::LEFTUPPER, Qt::SizeFDiagCursor, {299, 199}},
        {{106, 106}, OEScreen::LEFTUPPER, Qt::SizeFDiagCursor, {299, 199}},
        {{107, 100}, OEScreen::UPPER, Qt::SizeVerCursor, {299, 199}},
        {{150, 106}, OEScreen::UPPER, Qt::SizeVerCursor, {299, 199}},
        {{150, 107}, OEScreen::NONE, Qt::SizeAllCursor, {100, 100}},
        {{299, 199}, OEScreen::RIGHTLOWER, Qt::SizeFDiagCursor, {100, 100}},
        {{293, 193}, OEScreen::RIGHTLOWER, Qt::SizeFDiagCursor, {100, 100}},
        {{100, 199}, OEScreen::LEFTLOWER, Qt::SizeBDiagCursor, {299, 100}},
        {{299, 100}, OEScreen::RIGHTUPPER, Qt::SizeBDiagCursor, {100, 199}},
        {{100, 150}, OEScreen::LEFT, Qt::SizeHorCursor, {299, 100}},
        {{106, 150}, OEScreen::LEFT, Qt::SizeHorCursor, {299, 100}},
        {{293, 150}, OEScreen::RIGHT, Qt::SizeHorCursor, {100, 100}},
        {{292, 150}, OEScreen::NONE, Qt::SizeAllCursor, {100, 100}},
        {{150, 193}, OEScreen::LOWER, Qt::SizeVerCursor, {100, 100}},
        {{150, 192}, OEScreen::NONE, Qt::SizeAllCursor, {100, 100}},
    };
    for (const Case& c : cases) {
        moveTo(m_selection, m_selection->mapFromParent(c.point));
        EXPECT_EQ(m_selection->direction(), c.region) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(m_selection->cursor().shape(), c.cursor) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(m_selection->originPoint(), c.anchor) << c.point.x() << "," << c.point.y();
    }
}

TEST_F(SelectionTest, DraggingEdges)
{
    // The top edge is pulled towards the bottom-right anchor: right and bottom end one pixel inside.
    drag(QPoint(150, 101), QPoint(150, 80));
    EXPECT_EQ(m_selection->geometry(), QRect(QPoint(100, 80), QPoint(298, 198)));

    m_selection->selectRect(QRect(100, 100, 200, 100));
    drag(QPoint(150, 198), QPoint(150, 250));
    // The height is measured from the anchor at y = 100, so 250 - 100 gives 150 rows, the last one
    // at 249. The pointer's x has no effect on the width.
    EXPECT_EQ(m_selection->geometry(), QRect(100, 100, 200, 150));

    // From inside the selection moves.
    m_selection->selectRect(QRect(100, 100, 200, 100));
    // The pointer goes 20 right and 10 up, so the corner goes from (100, 100) to (120, 90) and the
    // size stays.
    drag(QPoint(150, 150), QPoint(170, 140));
    EXPECT_EQ(m_selection->geometry(), QRect(120, 90, 200, 100));
    EXPECT_EQ(m_selection->currentRect(), QRect(120, 90, 200, 100));
    // The size label follows, one pixel clear above the new top edge.
    EXPECT_EQ(m_capture->sizeLabel()->pos(), QPoint(120, 90 - m_capture->sizeLabel()->height() - 1));
}

TEST_F(SelectionTest, TinySelectionIsNotCopiedButSaved)
{
    QTemporaryDir dir;
    m_source.m_savePath = dir.filePath("tiny.jpg");
    QSignalSpy spy(KVXScreenshot::getInstance(), &KVXScreenshot::complete);
    // Only 4 pixels wide. Neither onSaveScreen() nor a double click may copy it, emit complete or
    // end the capture, while Save in the menu still writes it as a picture of 4 by 10.
    m_selection->selectRect(QRect(1000, 600, 4, 10));
    m_selection->onSaveScreen();
    sendMouse(m_selection, QEvent::MouseButtonDblClick, QPoint(1, 1));
    EXPECT_TRUE(QApplication::clipboard()->pixmap().isNull());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(OEScreenshot::isActive());

    ASSERT_TRUE(menuAction("Save"));
    menuAction("Save")->trigger();
    // Caption, proposed name (the local time, checked in its own case) and filter.
    ASSERT_EQ(m_source.m_asked.size(), 3);
    EXPECT_EQ(m_source.m_asked.at(0), "Save");
    EXPECT_EQ(m_source.m_asked.at(1).size(), QStringLiteral("yyyy-MM-dd-HH-mm-ss").size());
    EXPECT_EQ(m_source.m_asked.at(2), "JPEG Files (*.jpg)");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(OEScreenshot::isActive());
    QImageReader reader(m_source.m_savePath);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(4, 10));
}

TEST_F(SelectionTest, SaveFailureKeepsCaptureOpen)
{
    QTemporaryDir dir;
    // A plain file stands where the path needs a folder, so writing file/inside.jpg fails whatever
    // the user's access rights are.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSignalSpy spy(KVXScreenshot::getInstance(), &KVXScreenshot::complete);
    struct Case
    {
        QString path;
        int errors;
    } cases[] = {{QString(), 0}, {dir.filePath("file/inside.jpg"), 1}};
    // m_errors isn't cleared between the rounds, so the expected counts are running totals: a
    // cancelled dialog adds none, a failed write adds one.
    for (const Case& c : cases) {
        m_source.m_savePath = c.path; // an empty name is a cancelled dialog
        menuAction("Save")->trigger();
        EXPECT_EQ(spy.count(), 0);
        EXPECT_TRUE(OEScreenshot::isActive());
        EXPECT_TRUE(m_selection->isVisible());
        EXPECT_EQ(m_source.m_errors.size(), c.errors);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("file/inside.jpg")));

    // The same capture is used once more, to show that it still works after both failures.
    m_source.m_savePath = dir.filePath("good.jpg");
    menuAction("Save")->trigger();
    EXPECT_EQ(spy.count(), 1);
    QImage saved(m_source.m_savePath);
    EXPECT_EQ(saved.size(), QSize(200, 100));
    // The red window with the blue one inside it from (50, 50).
    EXPECT_GT(saved.pixelColor(10, 10).red(), 200);
    // Limits instead of exact colours, because JPEG compression changes them slightly.
    EXPECT_LT(saved.pixelColor(10, 10).blue(), 60);
    EXPECT_GT(saved.pixelColor(60, 60).blue(), 200);
}

TEST_F(SelectionTest, MenuCompleteCopiesAndQuitKeepsNothing)
{
    const QStringList texts = [&] {
        // Writes a separator as a dash, so that the grouping of the menu is compared along with
        // its order.
        QStringList t;
        for (QAction* a : m_selection->menu()->actions())
            t << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return t;
    }();
    EXPECT_EQ(texts, (QStringList{"Complete", "Save", "-", "Quit"}));

    QSignalSpy spy(KVXScreenshot::getInstance(), &KVXScreenshot::complete);
    menuAction("Quit")->trigger();
    // Quitting emits complete too, so a listener can't take the signal as proof that there's a
    // picture.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(QApplication::clipboard()->pixmap().isNull());
}

TEST_F(SelectionTest, DefaultFileNameIsLocalTime)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString name = m_selection->getFileName();
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d$").match(name).hasMatch())
        << name.toStdString();
    const QDateTime parsed = QDateTime::fromString(name, "yyyy-MM-dd-HH-mm-ss");
    // The name has whole seconds only, so the parsed time can lie up to a second before the moment
    // it was made. It can't lie after it, so the upper bound needs no margin.
    EXPECT_GE(parsed, before.addSecs(-1));
    EXPECT_LE(parsed, QDateTime::currentDateTime());
}

TEST_F(SelectionTest, SizeLabelAtTopEdge)
{
    OERect* label = m_capture->sizeLabel();
    // At y = 100 the label fits above the point. At y = 5 it doesn't and goes to the point itself.
    // Negative coordinates are held at 0.
    struct Case
    {
        QPoint at;
        QPoint expected;
    } cases[] = {{{100, 100}, {100, 100 - label->height() - 1}}, {{100, 5}, {100, 5}}, {{-3, -8}, {0, 0}}};
    for (const Case& c : cases) {
        label->onPostionChange(c.at.x(), c.at.y());
        EXPECT_EQ(label->pos(), c.expected);
        EXPECT_TRUE(label->isVisible());
    }
    // The same placing rule, this time reached through selectRect(), which also sets the text.
    m_selection->selectRect(QRect(300, 0, 50, 40));
    EXPECT_EQ(label->pos(), QPoint(300, 0));
    EXPECT_EQ(label->text(), QStringLiteral("50 × 40"));
}

TEST_F(SelectionTest, MagnifierPlacementImageAndColour)
{
    OEAmplifier* amplifier = m_capture->amplifier();
    const int side = amplifier->sideLength();
    // The magnifier normally lies 4 pixels right of the pointer and 26 below it, so (500, 500)
    // gives (504, 526). Near the right edge it flips to the left, near the bottom it flips above,
    // and each axis decides for itself.
    struct Case
    {
        QPoint cursor;
        QPoint expected;
    } cases[] = {{{500, 500}, {504, 526}},
                 {{1900, 500}, {1900 - side - 4, 526}},
                 {{500, 1070}, {504, 1070 - side - 26}},
                 {{1900, 1070}, {1900 - side - 4, 1070 - side - 26}}};
    for (const Case& c : cases) {
        amplifier->onPostionChange(c.cursor.x(), c.cursor.y());
        EXPECT_EQ(amplifier->pos(), c.expected);
    }

    // A known pixel of the gradient strip.
    amplifier->onPostionChange(1000 + 77, 650);
    EXPECT_EQ(amplifier->colourText(), QStringLiteral("RGB:(77,178,128)"));

    // Inside the desktop the enlarged image shows the yellow background; 10 pixels from the left edge it
    // does not, while the texts are still drawn below the image.
    auto render = [&](QPoint cursor) {
        amplifier->onPostionChange(cursor.x(), cursor.y());
        QImage image(amplifier->size(), QImage::Format_RGB32);
        // Black first, so that a spot the widget leaves unpainted can't pass for yellow or for
        // white text.
        image.fill(Qt::black);
        amplifier->render(&image);
        return image;
    };
    // Counts the light pixels of the text area without its outer border. The checks ask for more
    // than 40 of them rather than an exact number, which would depend on the font.
    auto whiteBelowImage = [&](const QImage& image) {
        int count = 0;
        // Below the image frame; the texts are white, smoothed at their edges.
        for (int y = amplifier->imageHeight() + 2; y < image.height() - 1; ++y)
            for (int x = 1; x < image.width() - 1; ++x)
                count += qGray(image.pixel(x, y)) > 160;
        return count;
    };
    const QImage inside = render(QPoint(700, 800));
    EXPECT_EQ(inside.pixelColor(20, 20), QColor(255, 255, 0));
    EXPECT_GT(whiteBelowImage(inside), 40);
    const QImage nearEdge = render(QPoint(10, 800));
    EXPECT_NE(nearEdge.pixelColor(20, 20), QColor(255, 255, 0));
    EXPECT_GT(whiteBelowImage(nearEdge), 40);
    EXPECT_GT(nearEdge.pixelColor(side / 2, 20).blue(), 100); // the cross-hair
}

TEST_F(SelectionTest, RightClickDropsSelectionAndResumesDetection)
{
    // The point lies in the window at (600, 200) of 300 by 200, so detection has to offer that
    // window once the selection is gone. The capture itself goes on.
    click(m_capture, QPoint(700, 300), Qt::RightButton);
    EXPECT_FALSE(m_capture->selection());
    EXPECT_TRUE(OEScreenshot::isActive());
    EXPECT_FALSE(m_capture->sizeLabel()->isVisible());
    EXPECT_TRUE(m_capture->amplifier()->isVisible());
    EXPECT_EQ(m_capture->windowRect(), QRect(600, 200, 300, 200));
}
