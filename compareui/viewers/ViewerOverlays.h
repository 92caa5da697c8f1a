#pragma once

class GAerialViewForm;
class ISceneService;
class QLabel;
class QMovie;
class QWidget;

// The overview window and the waiting animation that the scene viewers share.
namespace ViewerOverlays {

// visible: makes the viewer's overview window once (the viewer its parent), attaches it to the service
// (null allowed), shows it and puts it at the viewer's bottom-right corner. Not visible: deletes it.
void setAerialView(QWidget* viewer, ISceneService* service, GAerialViewForm*& window, bool visible);
// Hides the window, detaches it from its service's models and deletes it; nothing without a window.
void closeAerialView(GAerialViewForm*& window);
// The waiting animation playing in a label centred on the viewer; nothing when the label exists.
void showWaitingMovie(QWidget* viewer, QLabel*& label, QMovie*& movie);
// Puts the label back at the viewer's centre (after a resize); nothing without a label.
void centreWaitingMovie(QWidget* viewer, QLabel* label, QMovie* movie);

} // namespace ViewerOverlays
