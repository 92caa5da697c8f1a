#pragma once

#include <QString>

namespace FrameTest {
// The program folder of this test process: a temporary folder (ending with "/") set up before main, so
// that desktops and option files never touch the real program folder. Removed at exit.
QString programDir();
} // namespace FrameTest
