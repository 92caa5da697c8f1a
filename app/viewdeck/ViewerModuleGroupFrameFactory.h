#pragma once

#include "IVNLFrameFactory.h"
#include "ViewDeckExport.h"

#include <QString>

class IVNLUIService;

// Makes the viewer frame "VIEW" for the workspace frame that registered the factory.
class VIEWDECK_EXPORT ViewerModuleGroupFrameFactory : public IVNLFrameFactory
{
public:
    ViewerModuleGroupFrameFactory(IVNLUIService* service, const QString& parentURL);

    IVNLFrame* createFrame() override;
    const QString& frameName() override;

    QString parentURL() const { return m_parentURL; }

private:
    IVNLFrame* m_owner = nullptr;
    IVNLUIService* m_service;
    QString m_parentURL;
    QString m_name = QStringLiteral("VIEW");
    QString m_text2;
    QString m_text3;
    int m_index = -1;
};
