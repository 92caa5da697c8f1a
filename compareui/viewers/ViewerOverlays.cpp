/*
 * Makes, places and removes two child widgets of a viewer, working on pointers that the caller
 * keeps and passes by reference. A null pointer means no widget, and the functions that create or
 * delete one write the pointer back, so a repeated call makes no second widget.
 */
#include "viewers/ViewerOverlays.h"

#include "viewers/GAerialViewForm.h"

#include <QLabel>
#include <QMovie>

namespace ViewerOverlays {

void setAerialView(QWidget* viewer, ISceneService* service, GAerialViewForm*& window, bool visible)
{
    if (!visible) {
        delete window;
        window = nullptr;
        return;
    }
    if (window)
        return;
    window = new GAerialViewForm(viewer);
    attachSceneService(service, window);
    window->show();
    placeAtViewerCorner(window);
}

void closeAerialView(GAerialViewForm*& window)
{
    if (!window)
        return;
    window->hide();
    attachSceneService(nullptr, window);
    delete window;
    window = nullptr;
}

void showWaitingMovie(QWidget* viewer, QLabel*& label, QMovie*& movie)
{
    if (label)
        return;
    // The movie has no parent: its owner deletes it with the label.
    movie = new QMovie(QStringLiteral(":/icon/images/waiting.gif"));
    label = new QLabel(viewer);
    label->setMovie(movie);
    movie->start();
    // frameRect is empty until the movie has read a frame, so start comes first. A 32 by 32 frame
    // in a 300 by 200 viewer puts the label at 134, 84.
    const QSize frame = movie->frameRect().size();
    label->setGeometry((viewer->width() - frame.width()) / 2, (viewer->height() - frame.height()) / 2,
                       frame.width(), frame.height());
    label->show();
}

void centreWaitingMovie(QWidget* viewer, QLabel* label, QMovie* movie)
{
    if (!label || !movie)
        return;
    const QSize frame = movie->frameRect().size();
    label->move((viewer->width() - frame.width()) / 2, (viewer->height() - frame.height()) / 2);
}

} // namespace ViewerOverlays
