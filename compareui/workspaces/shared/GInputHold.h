#pragma once

#include "HarlLibExport.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// While it lives, the user's input (mouse buttons, wheel, keys, shortcuts, context menus, drops) reaches
// only the windows it allows: the others take none, as under a modal window, yet unlike under one they
// still close when the user closes them. Everything else (painting, resizing, timers) goes on.
class HARLLIB_EXPORT GInputHold : public QObject
{
public:
    explicit GInputHold(QObject* parent = nullptr);
    ~GInputHold() override;
    GInputHold(const GInputHold&) = delete;
    GInputHold& operator=(const GInputHold&) = delete;

    // The window of this widget takes input.
    void allow(QWidget* widget);
    // An input event for this receiver would be held.
    bool holds(QObject* receiver, const QEvent* event) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool allows(QObject* receiver) const;

    QList<QPointer<QWidget>> m_allowed;
};
