#pragma once

#include "IVNLUIPlugin.h"
#include "ViewDeckExport.h"

#include <QHash>
#include <QString>

class IVNLUIService;
class VNLFrameExtension;

// A UI plug-in for one document: its frame extensions by frame URL, which it owns.
class VIEWDECK_EXPORT VNLUIPlugin : public IVNLUIPlugin
{
public:
    explicit VNLUIPlugin(IVNLUIService* owner);
    ~VNLUIPlugin() override;

    // The extension of exactly that URL (case-sensitive), or null.
    IVNLFrameExtension* getFrameExtension(const QString& frameURL) override;
    virtual void initialize() = 0;
    // Stores the extension under the URL; one stored before under it is handed back to nobody and
    // is no longer deleted here.
    virtual void registerFrameExtension(const QString& frameURL, VNLFrameExtension* extension);

    IVNLUIService* owner() const { return m_owner; }

protected:
    IVNLUIService* m_owner;
    QHash<QString, VNLFrameExtension*> m_extensions;
};
