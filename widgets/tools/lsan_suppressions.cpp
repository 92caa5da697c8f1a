// Leaks of the window-system libraries that the GUI programs of this folder cannot avoid: Qt's platform
// plug-ins never free their screens, and D-Bus and fontconfig keep caches to the end. The leak checker
// asks the program for these, so a GUI program stays clean however it is started.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen\n"
           "leak:libqxcb\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:libdbus\n"
           "leak:libfontconfig\n"
           "leak:libglib\n";
}
