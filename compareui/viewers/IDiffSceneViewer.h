#pragma once

#include "HarlLibExport.h"
#include "viewers/ISceneViewer.h"

#include <QObject>

class ISingleSceneService;
class ISingleSceneViewer;

// Two viewers whose cameras follow each other through the similarity from the first drawing to the second.
class HARLLIB_EXPORT IDiffSceneViewer : public virtual ISceneViewer
{
public:
    ~IDiffSceneViewer() override;

    virtual ISingleSceneService* getSceneService1() = 0;
    virtual ISingleSceneService* getSceneService2() = 0;
    virtual void setSceneServices(ISingleSceneService* first, ISingleSceneService* second) = 0;
    virtual void setTransform(const HarlDiffer::Point2d& offset, double scale) = 0;
    virtual ISingleSceneViewer* getViewer1() = 0;
    virtual ISingleSceneViewer* getViewer2() = 0;
};

Q_DECLARE_INTERFACE(IDiffSceneViewer, "IDiffSceneViewer")
