#pragma once

#include "IVNLUIPlugin.h"
#include "MatchDeckFrameExtension.h"

#include <QObject>

class IVNLUIService;

// The compare plug-in of one document window: it extends the window's workspace frame (URL "workspace")
// and nothing else.
class MatchDeckUIPlugin : public QObject, public IVNLUIPlugin
{
    Q_OBJECT
    Q_INTERFACES(IVNLUIPlugin)

public:
    explicit MatchDeckUIPlugin(IVNLUIService* service);

    IVNLFrameExtension* getFrameExtension(const QString& frameURL) override;

    static const QString& workspaceURL();

private:
    MatchDeckFrameExtension m_extension;
};
