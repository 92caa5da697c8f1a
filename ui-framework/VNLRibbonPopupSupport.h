#pragma once

#include <QEvent>
#include <QRect>

class QTimer;

class QWidget;

// What the pinnable ribbon popups (popup groups, the reduced-group widget, reduced groups) share.
namespace VNLRibbonPopup {

// Qt::Popup, and the frameless top-level window the pinnable popups are made of instead.
constexpr int kPopupFlags = 0x9;
constexpr int kFramelessWindowFlags = 0x801;
constexpr int kHideDelayMs = 500;

// A page or group counts as a window when its flags share a bit with Qt::Popup (a minimised ribbon's page).
bool isWindow(const QWidget* widget);
// Makes the widget a frameless top-level window instead of a kit popup.
void makeFrameless(QWidget* widget);
// The widget's rectangle in global coordinates; empty for no widget.
QRect globalRect(const QWidget* widget);
// The main form's tool-bar builder option flag: pinned popups survive a page change. False without a main
// form.
bool keepPinnedOnPageChange(QWidget* widget);
// A popup's answer to the mouse entering or leaving, or an activation change: inside it (or its button) a
// pending hide stops; outside, an activation change asks to hide at once (true), anything else starts the
// hide delay unless it runs.
bool followMouse(QTimer* hideTimer, bool inside, QEvent::Type type);
// The application property the product's ribbon style sets while it exists.
bool isProductStyleActive();

} // namespace VNLRibbonPopup
