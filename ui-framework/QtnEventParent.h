#pragma once

#include <QEvent>

class HWMRibbonSystemPopupBar;

// Tells a system popup page which popup bar it belongs to. It has an event type of its own, so that real
// parent-change events are never taken for it.
class QtnEventParent : public QEvent
{
public:
    explicit QtnEventParent(HWMRibbonSystemPopupBar* bar);

    static QEvent::Type eventType();
    HWMRibbonSystemPopupBar* bar() const { return m_bar; }

private:
    HWMRibbonSystemPopupBar* m_bar = nullptr;
};
