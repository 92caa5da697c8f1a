#pragma once

#include <QString>

#include <atomic>
#include <thread>

// An X display on 127.0.0.1 that lets a number of clients in and refuses every later one, as a busy X
// server does ("Maximum number of clients reached"). A client let in gets a minimal server set-up with one
// screen and is held until it goes. For a program that connects twice: its first connection succeeds, the
// second is refused.
class FakeXDisplay
{
public:
    explicit FakeXDisplay(int clientsLetIn);
    ~FakeXDisplay();
    FakeXDisplay(const FakeXDisplay&) = delete;
    FakeXDisplay& operator=(const FakeXDisplay&) = delete;

    // False when no display number could be taken.
    bool isListening() const { return m_listener >= 0; }
    // "127.0.0.1:<number>", for DISPLAY.
    QString name() const;
    int connections() const { return m_connections.load(); }

private:
    void serve();
    void answer(int client, bool letIn);

    int m_listener = -1;
    int m_number = 0;
    int m_clientsLetIn = 0;
    std::atomic<int> m_connections{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
