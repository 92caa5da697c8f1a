// A second process of the test application: "check" prints whether another instance runs; "hold" takes
// the single-instance lock, says so and waits to be killed.
#include "TestUtilityApp.h"

#include <QThread>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool hold = argc > 1 && std::strcmp(argv[1], "hold") == 0;
    TestUtilityApp app(argc, argv);
    const bool running = app.IsRuning();
    std::printf("%s\n", running ? "running" : (hold ? "held" : "free"));
    std::fflush(stdout);
    if (hold && !running) {
        // Bounded, in case the test that started us is gone.
        for (int i = 0; i < 120; ++i)
            QThread::msleep(500);
    }
    return 0;
}
