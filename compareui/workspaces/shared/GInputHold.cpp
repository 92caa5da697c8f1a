/*
 * Filters the events of the whole application and swallows user input meant for windows that are
 * not on a list. The constructor installs the filter and the destructor removes it, so the
 * object's lifetime is the length of the hold. Each event passes through holds, which asks isInput
 * about its type and allows about its receiver. Until allow is called, the listed input types are
 * held for every window.
 */
#include "workspaces/shared/GInputHold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

bool isInput(QEvent::Type type)
{
    // Types not listed here, such as Close, Paint and Timer, pass to every window.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

GInputHold::GInputHold(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

GInputHold::~GInputHold()
{
    qApp->removeEventFilter(this);
}

void GInputHold::allow(QWidget* widget)
{
    if (widget)
        m_allowed.append(widget);
}

bool GInputHold::allows(QObject* receiver) const
{
    auto* widget = qobject_cast<QWidget*>(receiver);
    const bool isWindow = receiver && receiver->isWindowType();
    // A shortcut goes to its action or shortcut object: it belongs to the window the user typed in.
    QWidget* active = !widget && !isWindow ? QApplication::activeWindow() : nullptr;
    // The window is looked up at each event, so a widget moved to another window takes its
    // permission along. A deleted widget leaves a null pointer and is skipped.
    for (const QPointer<QWidget>& allowed : m_allowed) {
        QWidget* window = allowed ? allowed->window() : nullptr;
        if (!window)
            continue;
        // Qt delivers native input to the QWindow first and then to a widget, so both kinds of
        // receiver have to match.
        if (widget     ? widget->window() == window
            : isWindow ? window->windowHandle() == receiver
                       : active == window)
            return true;
    }
    return false;
}

bool GInputHold::holds(QObject* receiver, const QEvent* event) const
{
    return isInput(event->type()) && !allows(receiver);
}

bool GInputHold::eventFilter(QObject* watched, QEvent* event)
{
    // True ends the event here; false lets it go on to its receiver.
    return holds(watched, event);
}
