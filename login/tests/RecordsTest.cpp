/*
 * Checks three small parts that need no login back end: which events a collect watch reports, how
 * the text of a found server becomes a record, and how the rotating stack turns its pages. The
 * tests share no state. Only the stack needs events to be processed, because a turn is an
 * animation, and qWaitFor does that while it waits.
 */
#include "KVXCollectWatch.h"
#include "KVXRotatingStackedWidget.h"
#include "KVXSearcheServer.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QTest>

#include <gtest/gtest.h>

TEST(CollectWatch, KindAndEventTable)
{
    QObject widget;
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(1, 1), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QFocusEvent focusOut(QEvent::FocusOut);
    // Kind 0 reports the matching event at once. Kind 1 reports on the focus-out after a matching
    // event and then starts over: two keys give one report, and a second focus-out gives none. In
    // the third row the right button does not match, so the focus-out after it stays silent.
    // Button -1 accepts either button.
    const struct
    {
        int kind;
        int eventType;
        int button;
        std::vector<QEvent*> events;
        std::vector<bool> sent;
    } cases[] = {
        {0, 0, -1, {&left, &right, &key}, {true, true, false}},
        {1, 0, -1, {&focusOut, &key, &key, &focusOut, &focusOut}, {false, false, false, true, false}},
        {1,
         QEvent::MouseButtonPress,
         Qt::LeftButton,
         {&right, &focusOut, &left, &focusOut},
         {false, false, false, true}},
        {0, QEvent::KeyPress, -1, {&left, &key}, {false, true}},
    };
    for (const auto& c : cases) {
        KVXCollectWatch watch(&widget, "Login", "Action", c.kind, c.eventType, c.button);
        for (size_t i = 0; i < c.events.size(); ++i)
            EXPECT_EQ(watch.take(c.events[i]), c.sent[i]) << "kind " << c.kind << " step " << i;
    }
}

TEST(ServerRecord, OnlyFourPartsMakeAServer)
{
    KVXServerInfo server;
    EXPECT_FALSE(KVXSearcheServer::parse("a:b:c", server));
    EXPECT_FALSE(KVXSearcheServer::parse("a:b:c:d:e", server));
    // An empty part still counts, so this text has four parts with an empty computer name.
    ASSERT_TRUE(KVXSearcheServer::parse("host::10.0.0.2:11111", server));
    EXPECT_EQ(server.hostName, "host");
    EXPECT_EQ(server.computerName, "");
    EXPECT_EQ(server.hostIP, "10.0.0.2");
    EXPECT_EQ(server.hostPort, "11111");
    EXPECT_TRUE(server.fromSearch);
}

TEST(RotatingStack, OneFlipAtATimeAndWrapAround)
{
    KVXRotatingStackedWidget stack;
    for (int i = 0; i < 3; ++i)
        stack.addWidget(new QLabel(QString::number(i)));
    stack.resize(200, 100);
    stack.show();
    stack.rotateTo(1);
    // A request made during a turn is dropped, not queued: the stack ends on page 1.
    stack.rotateTo(2);
    EXPECT_TRUE(stack.isTurning());
    EXPECT_EQ(stack.findChildren<QPropertyAnimation*>().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stack.isTurning(); }, 30000));
    EXPECT_EQ(stack.currentIndex(), 1);
    // The finished animation is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stack.findChildren<QPropertyAnimation*>().isEmpty(); }, 30000));
    // Page 2 is the last of three, so the next page is 0 again.
    stack.setCurrentIndex(2);
    stack.nextPage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stack.isTurning(); }, 30000));
    EXPECT_EQ(stack.currentIndex(), 0);
}
