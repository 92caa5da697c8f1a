/*
 * Checks the icon line edit, its password and borderless relatives, the four-part IP address field
 * and the clickable label. Input is mostly sent as key events, so the widgets' own key handling is
 * what runs. The IP tests share a fixture that shows and activates the field first, because they
 * depend on focus moving between its parts. Their expectations separate what happens while typing,
 * on leaving a part, and when a whole address is set or read.
 */
#include "KVXHideBorderLineEdit.h"
#include "KVXIpAddrLineEdit.h"
#include "KVXIpPartLineEdit.h"
#include "KVXLabel.h"
#include "KVXLineEdit.h"
#include "KVXLineEditPassword.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(KVXLineEditTest, TextMarginsFollowTheIcons)
{
    KVXLineEdit edit;
    EXPECT_EQ(edit.size(), QSize(279, 26));
    EXPECT_EQ(edit.objectName(), QStringLiteral("KVXLineEdit"));
    EXPECT_EQ(edit.leftIcon()->size(), QSize(15, 15));
    EXPECT_EQ(edit.textMargins().left(), 3);
    EXPECT_EQ(edit.textMargins().right(), 6);

    // With an icon the left margin is its width plus 6, here 15 + 6 = 21. The empty second and
    // third images fall back to the first, which is why its url appears three times in the sheet.
    edit.setLeftIcon(QStringLiteral("/img/user.png"), QString(), QString());
    EXPECT_EQ(edit.textMargins().left(), 21);
    EXPECT_EQ(edit.leftIcon()->styleSheet().count(QStringLiteral("url(/img/user.png)")), 3);
    edit.setRightIcon(QStringLiteral("/img/eye.png"), QStringLiteral("/img/eye_hover.png"), QString());
    EXPECT_EQ(edit.textMargins().right(), 25);
    EXPECT_TRUE(
        edit.rightButton()->styleSheet().contains(QStringLiteral("hover{image:url(/img/eye_hover.png)}")));

    // Changing the size alone does not touch the margin. It is worked out again on the next
    // setLeftIcon, giving 20 + 6 = 26, so set the icon after its size.
    edit.setLeftIconSize(20, 20);
    EXPECT_EQ(edit.textMargins().left(), 21);
    int w = 0, h = 0;
    edit.getLeftIconSize(w, h);
    EXPECT_EQ(QSize(w, h), QSize(20, 20));
    edit.setLeftIcon(QStringLiteral("/img/user.png"), QString(), QString());
    EXPECT_EQ(edit.textMargins().left(), 26);

    KVXLineEditPassword password;
    EXPECT_EQ(password.objectName(), QStringLiteral("KVXLineEditPassword"));
    EXPECT_EQ(password.size(), QSize(200, 26));
    EXPECT_EQ(password.echoMode(), QLineEdit::Normal);
}

TEST(KVXLineEditTest, ReportsLengthAndRightButtonClicks)
{
    KVXLineEdit edit;
    QSignalSpy lengths(&edit, &KVXLineEdit::inputTextLength);
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    // One signal per typed character, each carrying the length so far, so the third one reports 3.
    ASSERT_EQ(lengths.count(), 3);
    EXPECT_EQ(lengths.at(2).at(0).toInt(), 3);

    QSignalSpy clicks(&edit, &KVXLineEdit::rigthButtonClicked);
    edit.setRightIcon(QStringLiteral("/img/eye.png"), QString(), QString());
    edit.rightButton()->click();
    EXPECT_EQ(clicks.count(), 1);
}

TEST(KVXLineEditTest, PasswordRefusesSelectAllCopyAndPaste)
{
    struct Case
    {
        QLineEdit::EchoMode mode;
        bool works;
    };
    // Both modes run the same steps, so the normal pass proves that the shortcuts work at all and
    // that the password pass is not failing for another reason.
    for (const Case c : {Case{QLineEdit::Password, false}, Case{QLineEdit::Normal, true}}) {
        SCOPED_TRACE(c.works ? "normal" : "password");
        KVXLineEdit edit;
        edit.setEchoMode(c.mode);
        edit.setText(QStringLiteral("secret"));

        edit.deselect();
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(edit.hasSelectedText(), c.works);

        // A known value on the clipboard keeps an earlier copy from passing for this one. The text
        // is selected by a call, since Ctrl+A has no effect in password mode.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text() == QStringLiteral("secret"), c.works);

        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        edit.setText(QStringLiteral("secret"));
        // Drops any selection and puts the cursor at the end, so a paste that works appends and
        // gives "secretpasted" instead of replacing text.
        edit.end(false);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit.text() == QStringLiteral("secretpasted"), c.works);
    }
}

TEST(KVXHideBorderLineEditTest, ShapeAndLeaveClearsSelection)
{
    KVXHideBorderLineEdit edit;
    EXPECT_EQ(edit.size(), QSize(250, 30));
    // The run of spaces is part of the expected text, so reformatting the style sheet string in
    // the widget breaks this match.
    EXPECT_TRUE(
        edit.styleSheet().contains(QStringLiteral("padding-left: 5px;}                  QLineEdit:focus")));
    edit.setText(QStringLiteral("abc"));
    edit.selectAll();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&edit, &leave);
    EXPECT_FALSE(edit.hasSelectedText());
    // Selecting everything had put the cursor after "abc" at 3; leaving the widget also sends it
    // back to the start.
    EXPECT_EQ(edit.cursorPosition(), 0);

    KVXHideBorderLineEdit named(QStringLiteral("x"), nullptr, 100, 20);
    EXPECT_EQ(named.size(), QSize(100, 20));
    EXPECT_EQ(named.text(), QStringLiteral("x"));
}

namespace {
// Shows and activates the field before each test, since a widget cannot hold keyboard focus in an
// inactive window. If activation fails, the assertion in SetUp skips the test body.
class IpFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        field.show();
        QApplication::setActiveWindow(&field);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    }
    KVXIpAddrLineEdit field;
    KVXIpPartLineEdit* part(int i) { return field.part(i); }
    // Focus may arrive late, so this waits for it. A failed assertion here returns from this
    // helper only, and the calling test carries on with the failure recorded.
    void focus(int i)
    {
        part(i)->setFocus();
        ASSERT_TRUE(waitFor([&] { return part(i)->hasFocus(); }));
    }
};
} // namespace

TEST_F(IpFieldTest, ValueOver255IsCorrectedWithAMessage)
{
    QSignalSpy messages(&field, &KVXIpAddrLineEdit::showMessageBox);
    focus(0);
    QTest::keyClicks(part(0), QStringLiteral("300"));
    EXPECT_EQ(part(0)->text(), QStringLiteral("255"));
    // The corrected value is left selected and focus stays put, so the next digit typed replaces
    // it. The message starts with the value as typed, not the corrected one.
    EXPECT_EQ(part(0)->selectedText(), QStringLiteral("255"));
    EXPECT_TRUE(part(0)->hasFocus());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.at(0).at(0).toString().startsWith(QStringLiteral("300")));
}

TEST_F(IpFieldTest, ThreeDigitsMoveToTheNextPart)
{
    part(1)->setText(QStringLiteral("7"));
    focus(0);
    // A third digit that keeps the value in range moves focus on and selects what the next part
    // holds, so typing there replaces the 7.
    QTest::keyClicks(part(0), QStringLiteral("192"));
    EXPECT_TRUE(part(1)->hasFocus());
    EXPECT_EQ(part(1)->selectedText(), QStringLiteral("7"));
}

TEST_F(IpFieldTest, LeavingAZeroPartNormalisesIt)
{
    struct Case
    {
        const char* typed;
        const char* after;
    };
    // Runs of zeros shrink to one, an empty part stays empty, and "07" keeps its leading zero
    // because its value is not zero. Part 3 is the last, so three digits have no next part to jump
    // to.
    for (const Case c : {Case{"00", "0"}, Case{"000", "0"}, Case{"", ""}, Case{"07", "07"}}) {
        SCOPED_TRACE(c.typed);
        part(3)->clear();
        focus(3);
        QTest::keyClicks(part(3), QString::fromLatin1(c.typed));
        QTest::keyClick(part(3), Qt::Key_Return);
        EXPECT_EQ(part(3)->text(), QString::fromLatin1(c.after));
    }
}

TEST_F(IpFieldTest, CursorKeysCrossIntoNeighbours)
{
    field.setIpText(QStringLiteral("10.12.5.1"), true);
    focus(2);
    part(2)->setCursorPosition(0);
    // Backspace at the start of a part steps back to the end of the one before, position 2 after
    // "12", and deletes nothing, as the unchanged address shows.
    QTest::keyClick(part(2), Qt::Key_Backspace);
    EXPECT_TRUE(part(1)->hasFocus());
    EXPECT_FALSE(part(1)->hasSelectedText());
    EXPECT_EQ(part(1)->cursorPosition(), 2);
    EXPECT_EQ(field.ipText(false), QStringLiteral("10.12.5.1"));

    // Going right from the end lands at position 0 of the next part without selecting it, unlike
    // the jump after three digits.
    part(1)->end(false);
    QTest::keyClick(part(1), Qt::Key_Right);
    EXPECT_TRUE(part(2)->hasFocus());
    EXPECT_EQ(part(2)->cursorPosition(), 0);
    EXPECT_FALSE(part(2)->hasSelectedText());
}

TEST_F(IpFieldTest, SetAndReadDottedText)
{
    struct Case
    {
        const char* text;
        bool check;
        QStringList parts;
    };
    // With the check on, text that is not four numbers up to 255 blanks every part. With it off
    // the pieces are taken as they come: "1234.5..6.7" is cut to "123", keeps its empty third part
    // and loses the fifth piece.
    const Case cases[] = {
        {"10.0.0.1", true, {"10", "0", "0", "1"}},     {"10.0.0", true, {"", "", "", ""}},
        {"10.0.0", false, {"10", "0", "0", ""}},       {"256.1.1.1", true, {"", "", "", ""}},
        {"1234.5..6.7", false, {"123", "5", "", "6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        field.setIpText(QString::fromLatin1(c.text), c.check);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(part(i)->text(), c.parts[i]) << i;
    }

    QSignalSpy changed(&field, &KVXIpAddrLineEdit::textChanged);
    field.setIpText(QStringLiteral("10..0.1"), false);
    // Filling the parts can emit more than once; the last signal is the one that must hold the
    // complete text.
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("10..0.1"));
    EXPECT_EQ(field.ipText(false), QStringLiteral("10..0.1"));
    EXPECT_EQ(part(1)->text(), QString());
    // Passing true returns the text as it stood, with the gap, and fills the empty part with 0 as
    // a side effect. Only the part's own text shows the change.
    EXPECT_EQ(field.ipText(true), QStringLiteral("10..0.1"));
    EXPECT_EQ(part(1)->text(), QStringLiteral("0"));
}

TEST_F(IpFieldTest, DisabledFieldKeepsItsBorder)
{
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(&field, &enter);
    EXPECT_EQ(field.styleSheet(), QStringLiteral("border:1px solid #4AA2DF"));
    QApplication::sendEvent(&field, &leave);
    EXPECT_EQ(field.styleSheet(), QStringLiteral("border:1px solid #999999"));

    field.setIpEnabled(false);
    EXPECT_FALSE(part(0)->isEnabled());
    // The event is sent directly, so it reaches the field even when disabled; the border must then
    // keep its normal colour instead of taking the hover one.
    QApplication::sendEvent(&field, &enter);
    EXPECT_EQ(field.styleSheet(), QStringLiteral("border:1px solid #999999"));
}

TEST(KVXLabelTest, ClickAndDoubleClickSignals)
{
    KVXLabel label;
    label.setText(QStringLiteral("Forgot password?"));
    QStringList seen;
    QObject::connect(&label, &KVXLabel::clicked, [&] { seen << QStringLiteral("clicked"); });
    QObject::connect(&label, &KVXLabel::doubleClick,
                     [&](QMouseEvent*, QString text) { seen << QStringLiteral("double:") + text; });
    auto send = [&](QEvent::Type type) {
        QMouseEvent event(type, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&label, &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(seen, QStringList{QStringLiteral("clicked")});
    // A real double click arrives as press, release, double click, release. A listener therefore
    // gets clicked both before and after doubleClick and must cope with the repeat.
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("clicked"), QStringLiteral("double:Forgot password?"),
                                 QStringLiteral("clicked")}));
}
