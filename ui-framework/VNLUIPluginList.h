#pragma once

#include "IVNLUIPlugin.h"

#include <QList>

class IVNLUIPluginFacade;
class IVNLUIService;

// A document's UI plug-ins: one from each loaded plug-in facade, in facade order. Owns them.
class VNLUIPluginList : public IVNLUIPlugin
{
public:
    VNLUIPluginList(QList<IVNLUIPluginFacade*>* facades, IVNLUIService* service);
    ~VNLUIPluginList() override;

    // A new VNLFrameExtensionList with every plug-in's extension for the URL; empty when none has one.
    IVNLFrameExtension* getFrameExtension(const QString& frameURL) override;

    const QList<IVNLUIPlugin*>& plugins() const { return m_plugins; }

private:
    QList<IVNLUIPlugin*> m_plugins;
    IVNLUIService* m_service = nullptr;
};
