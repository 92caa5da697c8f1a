/*
 * Drives the modal message boxes, their fold-out variants and the fading tip label with real
 * clicks and key presses, then checks captions, button names, sizes, pictures and return values.
 * The static calls block until their box closes, so those tests first hand onModal a lambda that
 * inspects the open box and then closes it; the value the call returns is compared afterwards.
 * Boxes built as local objects are shown without blocking and are driven line by line. Child
 * widgets are found by type or object name, which makes those names part of what is tested.
 */
#include "KVXCustomMultiMessageBox.h"
#include "KVXMessageBox.h"
#include "KVXMultMessageBox.h"
#include "KVXPushButton.h"
#include "KVXTipsBox.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QSizeGrip>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {
// The size of the icon a box shows (the test skin's images differ in size); 0 x 0 for none.
QSize shownIcon(QWidget* box)
{
    // Labels that hold text have a null pixmap and are passed over, so the first label with a
    // picture decides the result.
    for (QLabel* label : box->findChildren<QLabel*>()) {
        // The ReturnByValue tag picks the overload that returns a pixmap object instead of a
        // pointer, so a label without a picture needs no null check.
        const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
        if (!pixmap.isNull())
            return pixmap.size();
    }
    // Written out because a default QSize is -1 x -1 and would not equal the 0 x 0 the tests
    // expect.
    return QSize(0, 0);
}

// The search is recursive, so buttons nested inside the box's button row are found too.
QList<KVXPushButton*> boxButtons(QWidget* box)
{
    return box->findChildren<KVXPushButton*>();
}
} // namespace

TEST(KVXMessageBoxTest, InformationWithEmptyTitle)
{
    // Set inside the lambda and tested after the call, so the test cannot pass if the checks never
    // ran to their end.
    bool checked = false;
    // Has to be set up before the call below, which does not return until the lambda has closed
    // the box.
    onModal([&](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("提示"));
        const QList<KVXPushButton*> buttons = boxButtons(box);
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->objectName(), QStringLiteral("KVXPushButton_1"));
        EXPECT_EQ(buttons[0]->text(), QStringLiteral("确定"));
        EXPECT_EQ(box->focusWidget(), buttons[0]);
        EXPECT_EQ(shownIcon(box), QSize(40, 40));
        checked = true;
        QTest::mouseClick(buttons[0], Qt::LeftButton);
    });
    // The empty title makes the box fall back to the caption of its kind, which the lambda has
    // checked.
    EXPECT_EQ(KVXMessageBox::information(QStringLiteral("Saved."), KVXMessageBox::InfoIcon, QString()),
              KVXMessageBox::Ok);
    // Pins the number as well as the name; it equals Ok in Qt's own QMessageBox, so code that
    // compares plain integers depends on it.
    EXPECT_EQ(int(KVXMessageBox::Ok), 0x400);
    EXPECT_TRUE(checked);
}

// Escape gives Cancel although the box offers Yes and No alone, so callers must be ready for a
// value they did not ask for.
TEST(KVXMessageBoxTest, QuestionEscapeReturnsCancelNotNo)
{
    onModal([](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("询问"));
        const QList<KVXPushButton*> buttons = boxButtons(box);
        ASSERT_EQ(buttons.size(), 2);
        // The checks go by caption, not by position: the default button carries the suffix _1 and
        // the other one _0.
        for (KVXPushButton* button : buttons) {
            const bool isNo = button->text() == QStringLiteral("否");
            EXPECT_EQ(button->isDefault(), isNo);
            EXPECT_EQ(button->objectName(),
                      isNo ? QStringLiteral("KVXPushButton_1") : QStringLiteral("KVXPushButton_0"));
        }
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(KVXMessageBox::question(QStringLiteral("Overwrite?"), KVXMessageBox::Yes | KVXMessageBox::No,
                                      KVXMessageBox::No, QString()),
              KVXMessageBox::Cancel);
}

TEST(KVXMessageBoxTest, ClickedButtonGivesItsValue)
{
    // No is the default here, so getting Yes back proves that the result comes from the clicked
    // button.
    onModal([](QWidget* box) {
        for (KVXPushButton* button : boxButtons(box)) {
            if (button->text() == QStringLiteral("是"))
                QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    EXPECT_EQ(KVXMessageBox::question(QStringLiteral("Go on?"), KVXMessageBox::Yes | KVXMessageBox::No,
                                      KVXMessageBox::No, QStringLiteral("Own title")),
              KVXMessageBox::Yes);
}

TEST(KVXMessageBoxTest, EachKindShowsItsImage)
{
    struct Case
    {
        const char* name;
        // Kept as a function so that the box opens inside the loop, after onModal has been set up
        // for that case.
        std::function<KVXMessageBox::KVXStandardButton()> show;
        QString title;
        QSize icon;
    };
    const Case cases[] = {
        {"warning", [] { return KVXMessageBox::warning(QStringLiteral("w")); }, QStringLiteral("警告"),
         QSize(43, 43)},
        {"error", [] { return KVXMessageBox::error(QStringLiteral("e")); }, QStringLiteral("错误"),
         QSize(44, 44)},
        {"success",
         [] { return KVXMessageBox::information(QStringLiteral("s"), KVXMessageBox::SuccessIcon); },
         QStringLiteral("提示"), QSize(41, 41)},
        {"icon kind 2",
         [] {
             // A cast value that has no picture: the box still opens with the usual caption and
             // shows no icon.
             return KVXMessageBox::information(QStringLiteral("n"), KVXMessageBox::KVXInformationIconType(2));
         },
         QStringLiteral("提示"), QSize(0, 0)},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure message, since the cases share the same check lines.
        SCOPED_TRACE(c.name);
        onModal([&](QWidget* box) {
            EXPECT_EQ(box->windowTitle(), c.title);
            EXPECT_EQ(shownIcon(box), c.icon);
            QTest::mouseClick(boxButtons(box).value(0), Qt::LeftButton);
        });
        EXPECT_EQ(c.show(), KVXMessageBox::Ok);
    }
}

TEST(KVXMessageBoxTest, AllStandardButtonsInOrder)
{
    // The mask 0x7FFFFFC0 has bits 6 to 30 set, which is 30 - 6 + 1 = 25 bits and so 25 buttons.
    KVXMessageBox box(nullptr, QStringLiteral("t"), QStringLiteral("x"),
                      KVXMessageBox::KVXStandardButtons(0x7FFFFFC0), KVXMessageBox::NoButton);
    EXPECT_EQ(boxButtons(&box).size(), 25);
    // With NoButton as the default, no button may get the _1 name that marks a default button.
    for (KVXPushButton* button : boxButtons(&box))
        EXPECT_EQ(button->objectName(), QStringLiteral("KVXPushButton_0"));
    EXPECT_EQ(box.size(), QSize(416, 236));
    // The QByteArray on the right makes this compare the characters; two plain char pointers would
    // be compared by address.
    EXPECT_EQ(box.findChild<QWidget*>(QStringLiteral("m_pButtonBox"))->metaObject()->className(),
              QByteArray("KVXDialogButtonBox"));
}

TEST(KVXMultMessageBoxTest, DetailsUnfoldAndFold)
{
    KVXMultMessageBox box(QStringLiteral("t"), QStringLiteral("x"), true, nullptr);
    EXPECT_EQ(box.size(), QSize(416, 232));
    KVXPushButton* details = box.findChild<KVXPushButton*>(QStringLiteral("KVXPushButton_1"));
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->text(), QStringLiteral("了解详情"));
    // Needed before the visibility checks, because a child of a hidden window never counts as
    // visible.
    box.show();
    QTest::mouseClick(details, Qt::LeftButton);
    EXPECT_EQ(box.size(), QSize(430, 441));
    EXPECT_TRUE(box.detailText()->isVisible());
    QTest::mouseClick(details, Qt::LeftButton);
    // Folding takes back the height, 441 to 232, but keeps the unfolded width of 430 instead of
    // the first 416.
    EXPECT_EQ(box.size(), QSize(430, 232));
    EXPECT_FALSE(box.detailText()->isVisible());
}

TEST(KVXMultMessageBoxTest, DetailLinesShowAsTyped)
{
    onModal([](QWidget* box) {
        auto* text = box->findChild<QTextEdit*>();
        ASSERT_NE(text, nullptr);
        // If the lines were taken as rich text, the font tag would be missing from the plain text,
        // so finding it whole shows the input was escaped.
        const QString plain = text->toPlainText();
        EXPECT_TRUE(plain.contains(QStringLiteral("a<b & c"))) << plain.toStdString();
        EXPECT_TRUE(plain.contains(QStringLiteral("<font>tag</font>"))) << plain.toStdString();
        EXPECT_EQ(shownIcon(box), QSize(43, 43));
        QTest::mouseClick(box->findChild<KVXPushButton*>(QStringLiteral("KVXPushButton_0")), Qt::LeftButton);
    });
    const QVector<QString> details{QStringLiteral("a<b & c"), QStringLiteral("<font>tag</font>")};
    // The result is a plain int: clicking KVXPushButton_0 gives 1, the value of QDialog::Accepted.
    EXPECT_EQ(KVXMultMessageBox::warning(nullptr, QStringLiteral("t"), QStringLiteral("x"), details), 1);
}

TEST(KVXCustomMultiMessageBoxTest, ResizableDetailsGetACornerGrip)
{
    auto* detail = new QLabel(QStringLiteral("detail"));
    KVXCustomMultiMessageBox box(QStringLiteral("t"), QStringLiteral("x"), detail, true, nullptr, true);
    box.show();
    // Both the detail widget and the grip stay hidden until the details button is clicked, even
    // though the box itself is visible.
    EXPECT_FALSE(detail->isVisible());
    EXPECT_FALSE(box.cornerGrip()->isVisible());
    KVXPushButton* details = box.findChild<KVXPushButton*>(QStringLiteral("KVXPushButton_1"));
    QTest::mouseClick(details, Qt::LeftButton);
    EXPECT_EQ(box.size(), QSize(416, 441));
    // The unfolded size becomes the minimum while the maximum is far larger, so the user can
    // enlarge the box but not shrink it below its layout.
    EXPECT_EQ(box.minimumSize(), QSize(416, 441));
    EXPECT_EQ(box.maximumSize(), QSize(9999, 9999));
    EXPECT_TRUE(detail->isVisible());
    EXPECT_TRUE(box.cornerGrip()->isVisible());
    // The grip is a 20 x 20 square flush with the lower right corner: in a 416 x 441 box it starts
    // at (396, 421).
    EXPECT_EQ(box.cornerGrip()->geometry(), QRect(box.width() - 20, box.height() - 20, 20, 20));
    QTest::mouseClick(details, Qt::LeftButton);
    // Unlike KVXMultMessageBox, this box returns to exactly the size it had before unfolding.
    EXPECT_EQ(box.size(), QSize(416, 232));
    EXPECT_FALSE(box.cornerGrip()->isVisible());
}

TEST(KVXTipsBoxTest, WrapsOverANarrowParentAndHoverRestoresAlpha)
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    QFont font = QApplication::font();
    font.setPixelSize(14);
    QString text = QStringLiteral("The drawing could not be compared");
    QFontMetrics metrics(font);
    // Lengthens the text until it is wider than two 340 pixel lines at this font size, so that
    // wrapping is certain to matter.
    while (metrics.horizontalAdvance(text) <= 700)
        text += QStringLiteral(" again");
    KVXTipsBox::tips(text, &parent);
    auto* box = parent.findChild<KVXTipsBox*>();
    ASSERT_NE(box, nullptr);
    // Measured with the box's own font, because the height below follows from the font the box
    // really uses.
    const int natural = box->fontMetrics().horizontalAdvance(text) + 30;
    EXPECT_EQ(box->width(), 340);
    // Integer division counts the full lines and the 1 adds the last one: a natural width of 740
    // gives 740 / 340 + 1 = 3 lines, so 90 pixels.
    EXPECT_EQ(box->height(), (natural / 340 + 1) * 30);
    EXPECT_TRUE(box->wordWrap());

    // Waits until the fade has clearly begun; otherwise the return to 200 after the enter event
    // would prove nothing.
    ASSERT_TRUE(waitFor([&] { return box->alpha() < 190; }));
    // Sent straight to the box, so the test does not depend on where the real mouse pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(box, &enter);
    EXPECT_EQ(box->alpha(), 200);
    EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("rgba(80, 80, 80, 200)")));
    // Lets time pass with the pointer still inside: the alpha must hold at 200, not merely jump
    // back once.
    spin(120);
    EXPECT_EQ(box->alpha(), 200);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box, &leave);
    EXPECT_TRUE(waitFor([&] { return box->alpha() < 200; }));
}

TEST(KVXTipsBoxTest, FadesAwayWithoutHover)
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    KVXTipsBox::tips(QStringLiteral("Saved"), &parent, QSize(100, 30));
    auto* box = parent.findChild<KVXTipsBox*>();
    ASSERT_NE(box, nullptr);
    // The given size is centred in the parent: (400 - 100) / 2 = 150 and (300 - 30) / 2 = 135.
    EXPECT_EQ(box->geometry(), QRect(150, 135, 100, 30));
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(waitFor([&] { return !box->isVisible(); }, 30000));
}

// A box stands over the window it belongs to (the caller's, else the active one), not in the screen's
// middle.
TEST(KVXMessageBoxTest, BoxStandsOverItsWindow)
{
    QWidget window;
    window.setGeometry(20, 30, 500, 400);
    window.show();
    // The frame geometry read next is dependable only once the window system has put the window on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint windowCentre = window.frameGeometry().center();
    // The null parent covers the second rule, where the active window takes the caller's place.
    for (QWidget* parent : {&window, static_cast<QWidget*>(nullptr)}) {
        // Repeated in each round because the box of the round before took the activation.
        QApplication::setActiveWindow(&window);
        // Copied out by the lambda, since the box is closed by the time the call returns.
        QPoint boxCentre;
        onModal([&](QWidget* box) {
            boxCentre = box->frameGeometry().center();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        KVXMessageBox::warning(QStringLiteral("Where am I?"), QString(), parent);
        // Allows for rounding in the two centres: 2 pixels off in x and 2 in y still pass.
        EXPECT_LE((boxCentre - windowCentre).manhattanLength(), 4)
            << (parent ? "caller's window" : "active window") << ": box at " << boxCentre.x() << ","
            << boxCentre.y() << ", window at " << windowCentre.x() << "," << windowCentre.y();
    }
}
