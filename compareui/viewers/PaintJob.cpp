/*
 * Draws a scene service with the painter given, doing nothing when either is null.
 */
#include "viewers/PaintJob.h"

#include "scene/ISceneService.h"

void PaintJob::run()
{
    if (m_service && m_painter)
        m_service->draw(m_painter);
}
