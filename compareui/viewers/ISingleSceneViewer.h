#pragma once

#include "HarlLibExport.h"
#include "viewers/ISceneViewer.h"

#include <QObject>

class ISceneService;

// A viewer of one scene service. Both service kinds are accepted (a single drawing or the overlay of two);
// the viewer uses the service only through ISceneService.
class HARLLIB_EXPORT ISingleSceneViewer : public virtual ISceneViewer
{
public:
    ~ISingleSceneViewer() override;

    virtual ISceneService* getSceneService() = 0;
    // Not owned; null allowed.
    virtual void setSceneService(ISceneService* service) = 0;
};

Q_DECLARE_INTERFACE(ISingleSceneViewer, "ISingleSceneViewer")
