/*
 * Hands out its one extension on an exact URL match: "workspace|COMPARE" gets null.
 */
#include "MatchDeckUIPlugin.h"

MatchDeckUIPlugin::MatchDeckUIPlugin(IVNLUIService* service) : m_extension(service) {}

IVNLFrameExtension* MatchDeckUIPlugin::getFrameExtension(const QString& frameURL)
{
    // Points to a member, valid only while the plug-in lives.
    return frameURL == workspaceURL() ? &m_extension : nullptr;
}

const QString& MatchDeckUIPlugin::workspaceURL()
{
    static const QString url = QStringLiteral("workspace");
    return url;
}
