/*
 * Builds wheel, mouse and key events by hand and passes them to QApplication::sendEvent, so the
 * widget has handled each one before the call returns. A drag is a press, one move and a release
 * sent through the same mouse helper.
 */
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

// Input events sent straight to a widget, as the window system would deliver them.
namespace viewerevents {

inline void wheel(QWidget* w, const QPointF& pos, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWheelEvent event(pos, w->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

inline void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, const QPointF& pos)
{
    // A move names the held button only in the buttons state; a release names it only as the
    // event's own button, as Qt reports them.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, w->mapToGlobal(pos.toPoint()),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

inline void drag(QWidget* w, Qt::MouseButton button, const QPointF& from, const QPointF& to)
{
    mouse(w, QEvent::MouseButtonPress, button, from);
    mouse(w, QEvent::MouseMove, button, to);
    mouse(w, QEvent::MouseButtonRelease, button, to);
}

inline void key(QWidget* w, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace viewerevents
