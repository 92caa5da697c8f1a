/*
 * Replaces the button's ordinary tool tip with the checked one while the button is checked.
 */
#include "hxDockButton.h"

#include <QHelpEvent>
#include <QToolTip>

hxDockButton::hxDockButton(QWidget* parent) : QPushButton(parent) {}

bool hxDockButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && isChecked()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), m_checkedToolTip, this);
        // Reporting the event as handled keeps QPushButton from showing the ordinary tip instead.
        return true;
    }
    return QPushButton::event(event);
}
