#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class IVNLFrameExtension;

class __attribute__((visibility("default"))) IVNLUIPlugin
{
public:
    virtual ~IVNLUIPlugin() {}
    // Null when the plug-in has nothing for that frame.
    virtual IVNLFrameExtension* getFrameExtension(const QString& frameURL) = 0;
};

Q_DECLARE_INTERFACE(IVNLUIPlugin, "IVNLUIPlugin")
