#pragma once

#include <QGuiApplication>

namespace caddbtests {

// Fonts measure and draw only with a GUI application: one offscreen, made the first time a test asks.
inline void startGuiForFonts()
{
    static int argc = 1;
    static char name[] = "CadDb_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

} // namespace caddbtests
