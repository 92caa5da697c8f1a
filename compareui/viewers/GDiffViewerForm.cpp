/*
 * Shows two drawings side by side and keeps their cameras in step. setSceneServices registers the
 * form as a listener on both cameras. A change of either one arrives in cameraChanged, which moves
 * the other through the stored offset and scale and repaints. Most other calls go to both viewers
 * alike, but curPosition reads the first viewer only.
 */
#include "viewers/GDiffViewerForm.h"

#include "scene/ISceneCamera.h"
#include "scene/ISingleSceneService.h"
#include "viewers/DWGViewer.h"

#include <QHBoxLayout>

GDiffViewerForm::GDiffViewerForm(QWidget* parent)
    : QWidget(parent), m_viewer1(new DWGViewer(this)), m_viewer2(new DWGViewer(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_viewer1);
    layout->addWidget(m_viewer2);
}

GDiffViewerForm::~GDiffViewerForm()
{
    // The services outlive the form: their cameras must not call back into it.
    detachCameras();
    // Deleted here, while the form's own members still exist, instead of later by QWidget's child
    // cleanup. A deleted child leaves its parent's list, so neither is deleted twice.
    delete m_viewer1;
    delete m_viewer2;
}

void GDiffViewerForm::detachCameras()
{
    if (m_service1)
        m_service1->getCamera()->removeListener(this);
    if (m_service2)
        m_service2->getCamera()->removeListener(this);
}

void GDiffViewerForm::setSceneServices(ISingleSceneService* first, ISingleSceneService* second)
{
    // Must run before the fields change: it finds the old cameras through them, and a camera left
    // attached would keep calling this form.
    detachCameras();
    m_service1 = first;
    m_service2 = second;
    m_viewer1->setSceneService(first);
    m_viewer2->setSceneService(second);
    // Either service may be null; cameraChanged then does nothing until both are set.
    if (first)
        first->getCamera()->addListener(this);
    if (second)
        second->getCamera()->addListener(this);
}

void GDiffViewerForm::setTransform(const HarlDiffer::Point2d& offset, double scale)
{
    m_offset = offset;
    m_scale = scale;
}

ISingleSceneViewer* GDiffViewerForm::getViewer1()
{
    return m_viewer1;
}

ISingleSceneViewer* GDiffViewerForm::getViewer2()
{
    return m_viewer2;
}

void GDiffViewerForm::cameraChanged(ISceneCamera* camera)
{
    if (m_following || !m_service1 || !m_service2)
        return;
    m_following = true;
    ISceneCamera* camera1 = m_service1->getCamera();
    ISceneCamera* camera2 = m_service2->getCamera();
    const bool fromFirst = camera == camera1;
    // The same offset and scale are passed both ways; the last argument differs with the
    // direction, 0 when the second camera follows and 1 when the first does.
    if (fromFirst)
        camera2->followCamera(camera1, m_offset, m_scale, 0);
    else
        camera1->followCamera(camera2, m_offset, m_scale, 1);
    // The follower repaints now; the view that moved is scheduled, so a viewer that repaints itself after
    // its own zoom or pan (as DWGViewer does) is painted once, not twice.
    DWGViewer* follower = fromFirst ? m_viewer2 : m_viewer1;
    DWGViewer* source = fromFirst ? m_viewer1 : m_viewer2;
    follower->refresh();
    if (!source->movesItsCamera())
        source->update();
    // Cleared only after the follower's repaint, so camera changes raised during that repaint are
    // ignored too.
    m_following = false;
}

void GDiffViewerForm::refresh()
{
    m_viewer1->refresh();
    m_viewer2->refresh();
}

const HarlDiffer::Point2d& GDiffViewerForm::curPosition()
{
    return m_viewer1->curPosition();
}

void GDiffViewerForm::showWaiting()
{
    m_viewer1->showWaiting();
    m_viewer2->showWaiting();
}

void GDiffViewerForm::hideWaiting()
{
    m_viewer1->hideWaiting();
    m_viewer2->hideWaiting();
}

void GDiffViewerForm::setWaitingText(const QString& text)
{
    m_viewer1->setWaitingText(text);
    m_viewer2->setWaitingText(text);
}

bool GDiffViewerForm::isAerialViewVisible()
{
    // One visible overview alone counts as not visible.
    return m_viewer1->isAerialViewVisible() && m_viewer2->isAerialViewVisible();
}

void GDiffViewerForm::setAerialViewVisible(bool on)
{
    m_viewer1->setAerialViewVisible(on);
    m_viewer2->setAerialViewVisible(on);
}
