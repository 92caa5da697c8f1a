#pragma once

#include "IVNLFrameFactory.h"

class IVNLUIService;

// Makes the "COMPARE" item of a workspace frame: a compare container, initialised under the workspace.
class CompareModuleGroupFrameFactory : public IVNLFrameFactory
{
public:
    explicit CompareModuleGroupFrameFactory(IVNLUIService* service);

    IVNLFrame* createFrame() override;
    const QString& frameName() override;

    static const QString& itemName();

private:
    IVNLUIService* m_service = nullptr;
};
