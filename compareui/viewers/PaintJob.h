#pragma once

#include "HarlLibExport.h"
#include "model/GThreadJob.h"

class ISceneService;
class QPainter;

// One draw of a scene service with a viewer's painter; the viewer runs it itself, on the GUI thread.
class HARLLIB_EXPORT PaintJob : public GThreadJob
{
    Q_OBJECT
public:
    PaintJob(ISceneService* service, QPainter* painter) : m_service(service), m_painter(painter) {}
    void run() override;

private:
    ISceneService* m_service;
    QPainter* m_painter;
};
