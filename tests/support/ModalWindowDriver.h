#pragma once

// Answers each modal window as it appears, in order, from a timer that runs inside the window's own event
// loop. Shared by the test programs that drive a chain of modal windows (login, privacy notice, ...).

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

class ModalWindowDriver : public QObject
{
public:
    using Step = std::function<void(QWidget*)>;

    // A modal window left unanswered for limitMs fails the test and is closed: its exec() returns rather
    // than wait for ever.
    explicit ModalWindowDriver(std::vector<Step> steps, int limitMs = 30000)
        : m_steps(std::move(steps)), m_limitMs(limitMs)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    // Told of every new modal window before its step runs.
    void setWatcher(Step watcher) { m_watcher = std::move(watcher); }
    size_t done() const { return m_next; }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A window is told from the one answered before by its life, not by its address: a dialog made on
        // the stack just after another one ended often takes the same place.
        if (modal != m_current) {
            m_current = modal;
            m_clock.start();
            if (m_watcher)
                m_watcher(modal);
            if (m_next < m_steps.size()) {
                m_steps[m_next++](modal);
                return;
            }
        }
        if (m_clock.elapsed() < m_limitMs)
            return;
        ADD_FAILURE() << "the modal " << modal->metaObject()->className() << " \""
                      << modal->windowTitle().toStdString() << "\" was still open after " << m_limitMs
                      << " ms; " << m_next << " of " << m_steps.size() << " steps were taken";
        m_clock.start();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    std::vector<Step> m_steps;
    Step m_watcher;
    size_t m_next = 0;
    int m_limitMs;
    QPointer<QWidget> m_current;
    QElapsedTimer m_clock;
    QTimer m_timer;
};
