#pragma once

#include <QProcess>
#include <QString>

#include <cstdint>

// An X server of the test's own (Xvfb, no window manager), for a program started as a child process, and
// what a window manager would do for the user: find a top-level window by its title and ask it to close
// (WM_DELETE_WINDOW).
class OwnXDisplay
{
public:
    OwnXDisplay();
    ~OwnXDisplay();
    OwnXDisplay(const OwnXDisplay&) = delete;
    OwnXDisplay& operator=(const OwnXDisplay&) = delete;

    // False without Xvfb, or when it did not start.
    bool isRunning() const { return !m_name.isEmpty(); }
    // ":<number>", for DISPLAY.
    QString name() const { return m_name; }
    // A mapped top-level window whose title is `title`; 0 when there is none.
    uint32_t windowNamed(const QString& title) const;
    // Sends the window the close request of its close button.
    void askToClose(uint32_t window) const;

private:
    QProcess m_server;
    QString m_name;
};
