// The privacy notice and the About box as a person uses them: the consent box, closing, the link, dragging
// and the usage event of the home-page link.
#include "FrameworkTestEnv.h"
#include "KVXAccountWeb.h"
#include "KVXAppInfo.h"
#include "KVXPushButton.h"
#include "KVXUtilityAboutFrame.h"
#include "hxPrivatePolicyFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// QDesktopServices calls the handler's slot by its name, "open", so the class needs Q_OBJECT and
// the moc file included at the end.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// Overrides the sending step, so that events are recorded as "category/action" and nothing is
// sent.
class CountingAbout : public KVXUtilityAboutFrame
{
public:
    QStringList events;

protected:
    void sendUsageEvent(const QString& category, const QString& action) override
    {
        events << category + "/" + action;
    }
};

// Takes a screen position because the frame moves during a drag; the local position is worked out
// afresh for each event. The held buttons are passed separately from the one that changed, which
// for a move is NoButton.
void sendMouse(QWidget* target, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Returns the first match or null, so callers assert on it before use.
QLabel* labelContaining(QWidget* parent, const QString& text)
{
    for (QLabel* label : parent->findChildren<QLabel*>())
        if (label->text().contains(text))
            return label;
    return nullptr;
}

// The product picture the About box shows, or none.
void setAboutPicture(const QSize& size)
{
    const QString picture = KVXAppInfo::getInstance()->appInfoData(ProductImagesPath) + "about.png";
    // The old picture goes first, so an empty size leaves no picture at all.
    QFile::remove(picture);
    if (size.isEmpty())
        return;
    QDir().mkpath(QFileInfo(picture).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(21, 150, 238));
    image.save(picture);
}

void saveGrab(QWidget* widget, const char* name)
{
    QDir().mkpath(FRAMEWORK_GRAB_DIR);
    EXPECT_TRUE(widget->grab().save(QStringLiteral(FRAMEWORK_GRAB_DIR "/%1.png").arg(name)));
}

} // namespace

TEST(PrivacyNotice, StartFollowsTheBoxAndClosingRejects)
{
    hxPrivatePolicyFrame notice;
    EXPECT_EQ(notice.size(), QSize(480, 314));
    EXPECT_FALSE(notice.startButton()->isEnabled());
    notice.checkBox()->setChecked(true);
    EXPECT_TRUE(notice.startButton()->isEnabled());
    notice.checkBox()->setChecked(false);
    EXPECT_FALSE(notice.startButton()->isEnabled());

    // exec() blocks, so the close is queued beforehand and runs once the dialog's event loop
    // starts.
    QTimer::singleShot(0, &notice, [&] { notice.close(); });
    EXPECT_EQ(notice.exec(), QDialog::Rejected);
    // The same dialog runs again. Its box was left unticked, and a disabled button ignores
    // click(), so the box has to be ticked first.
    QTimer::singleShot(0, &notice, [&] {
        notice.checkBox()->setChecked(true);
        notice.startButton()->click();
    });
    EXPECT_EQ(notice.exec(), QDialog::Accepted);
}

TEST(PrivacyNotice, LinkOpensTheConfiguredPageAndKeepsTheDialog)
{
    QSettings(QStringLiteral("Harlo"), QStringLiteral("Contrava"))
        .setValue(KVXAccountWeb::webUrlSetting(), "https://privacy.test.invalid/");
    UrlCatcher catcher;
    // Catches the https address, so that no browser opens during the test.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    hxPrivatePolicyFrame notice;
    notice.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&notice));
    QLabel* link = labelContaining(&notice, "newPrivacy");
    ASSERT_NE(link, nullptr);
    // Close to the left edge, because the label may be wider than its text and a click beside the
    // link opens nothing.
    const QPoint onText(6, link->height() / 2);
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, onText);
    // Unset before the next assertion, which returns on failure and would leave the handler
    // pointing at a destroyed catcher.
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl("https://privacy.test.invalid/newPrivacy"));
    EXPECT_TRUE(notice.isVisible());
    // The setting outlasts the dialog, so it is removed for the tests that follow.
    QSettings(QStringLiteral("Harlo"), QStringLiteral("Contrava")).remove(KVXAccountWeb::webUrlSetting());
}

TEST(PrivacyNotice, WholeTextIsReadableAtItsSize)
{
    hxPrivatePolicyFrame notice;
    notice.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&notice));
    QLabel* text = labelContaining(&notice, "familiarize yourself");
    ASSERT_NE(text, nullptr);
    // The label's parent is the part of the scrolled text that can be seen, so its rectangle, not
    // the label's, is held against the dialog.
    QWidget* viewport = text->parentWidget();
    const QRect shown(viewport->mapTo(&notice, QPoint(0, 0)), viewport->size());
    EXPECT_TRUE(QRect(QPoint(0, 0), notice.size()).contains(shown)) << shown.y() << "+" << shown.height();
    // All of it, without scrolling.
    EXPECT_GE(viewport->height(), text->heightForWidth(viewport->width()));
    // The text must end above the check box, or the two would overlap.
    const QRect box(notice.checkBox()->mapTo(&notice, QPoint(0, 0)), notice.checkBox()->size());
    EXPECT_LE(shown.bottom(), box.top());
    saveGrab(&notice, "privacy");
}

TEST(AboutFrame, HomePagePressIsReportedAndOnlyTheLeftButtonDrags)
{
    setAboutPicture(QSize(200, 300));
    CountingAbout about;
    about.move(100, 100);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.width(), 500);

    // A press with the right button is reported too, while the click on the version label further
    // down adds no event.
    QTest::mousePress(about.homePageLabel(), Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(about.homePageLabel(), Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(about.events, QStringList{"About/Website"});
    QLabel* version = labelContaining(&about, "Version : ");
    ASSERT_NE(version, nullptr);
    QTest::mouseClick(version, Qt::LeftButton);
    EXPECT_EQ(about.events.size(), 1);

    const QPoint start = about.pos();
    // Every move below is measured from this fixed screen point, so the expected frame position is
    // start plus the same offset.
    const QPoint grab = about.mapToGlobal(QPoint(250, 0));
    sendMouse(&about, QEvent::MouseButtonPress, grab, Qt::RightButton, Qt::RightButton);
    sendMouse(&about, QEvent::MouseMove, grab + QPoint(40, 30), Qt::NoButton, Qt::RightButton);
    sendMouse(&about, QEvent::MouseButtonRelease, grab + QPoint(40, 30), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(about.pos(), start);

    sendMouse(&about, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&about, QEvent::MouseMove, grab + QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(about.pos(), start + QPoint(40, 30));
    // A second button pressed during the drag must not stop it, so the left button has to be
    // tested as one bit among those held.
    sendMouse(&about, QEvent::MouseMove, grab + QPoint(50, 30), Qt::NoButton,
              Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(about.pos(), start + QPoint(50, 30));
    sendMouse(&about, QEvent::MouseButtonRelease, grab + QPoint(50, 30), Qt::LeftButton, Qt::NoButton);
    // After the release this move must have no effect; a drag still active would end at start plus
    // (90, 30).
    sendMouse(&about, QEvent::MouseMove, grab + QPoint(90, 30), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(about.pos(), start + QPoint(50, 30));
}

// The picture sets the height, but the texts and the close button show whole with any picture or none;
// the width stays 500.
TEST(AboutFrame, PictureSetsTheHeightNeverTheWidthAndTheTextsAlwaysShow)
{
    struct Case
    {
        QSize picture; // empty: no picture file
        int height;    // 0: only as tall as the texts need
    };
    // A 40 pixel picture is too low for the texts, so the texts decide the height. The 640 pixel
    // one is wider than the frame, which still stays at 500.
    const Case cases[] = {{QSize(), 0}, {QSize(200, 40), 0}, {QSize(640, 300), 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture.height());
        setAboutPicture(c.picture);
        KVXUtilityAboutFrame about;
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        EXPECT_EQ(about.width(), 500);
        EXPECT_EQ(about.pictureLabel()->size(), c.picture.isEmpty() ? QSize(0, 0) : c.picture);
        if (c.height > 0)
            EXPECT_EQ(about.height(), c.height);
        const QRect inside = about.rect();
        QStringList texts;
        for (QLabel* label : about.findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            texts << label->text();
            const QRect shown(label->mapTo(&about, QPoint(0, 0)), label->size());
            EXPECT_TRUE(inside.contains(shown)) << label->text().toStdString();
            // A label can lie inside the frame and still be squashed, so its height is compared
            // with what its text needs.
            EXPECT_GE(label->height(), label->sizeHint().height()) << label->text().toStdString();
        }
        // Keeps the loop from passing merely because it found few or no labels.
        EXPECT_GE(texts.size(), 5) << texts.join(" | ").toStdString();
        auto* close = about.findChild<QPushButton*>();
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(inside.contains(QRect(close->mapTo(&about, QPoint(0, 0)), close->size())));
        if (c.picture.isEmpty())
            saveGrab(&about, "about-without-picture");
    }
    setAboutPicture(QSize(200, 300));
    KVXUtilityAboutFrame shown;
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    saveGrab(&shown, "about");
    // Removes the picture again, so that later tests start without one.
    setAboutPicture(QSize());
}

#include "NoticeAboutTest.moc"
