#include "VNLApplication.h"
#include "VNLNetScapeSplitter.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

TEST(VNLApplicationIdleTest, IdleFiresOnceTheLoopWaits)
{
    int argc = 1;
    char name[] = "VNLWidget_tests";
    char* argv[] = {name, nullptr};
    VNLApplication app(argc, argv);
    QSignalSpy spy(&app, &VNLApplication::idle);
    QElapsedTimer ran;
    ran.start();
    QTimer::singleShot(300, &app, &QCoreApplication::quit);
    app.exec();
    // Throttled to one a tenth of a second: at least one, far fewer than the loop's wake-ups. The bound
    // follows how long the loop really ran, however late a loaded machine ends it.
    EXPECT_GE(spy.count(), 1);
    EXPECT_LE(spy.count(), ran.elapsed() / 100 + 1);

    VNLNetScapeSplitter splitter(Qt::Horizontal);
    auto* a = new QLabel("a");
    auto* b = new QLabel("b");
    auto* c = new QLabel("c");
    splitter.addWidget(a);
    splitter.addWidget(b);
    splitter.addWidget(c);
    splitter.addWidget(a);
    splitter.addWidget(nullptr);
    ASSERT_EQ(splitter.count(), 3);
    EXPECT_EQ(splitter.widget(0), b);
    EXPECT_EQ(splitter.widget(1), c);
    EXPECT_EQ(splitter.widget(2), a);
    splitter.setHandleWidth(7);
    EXPECT_EQ(splitter.handleWidth(), 7);
    splitter.setStretchFactor(1, 2);
    splitter.setStretchFactor(9, 2);
    EXPECT_EQ(c->sizePolicy().horizontalStretch(), 2);
}
