#pragma once

#include "IVNLDesktop.h"

#include <QDomDocument>
#include <QString>

// The application's desktop: settings and colour documents beside the INI values. Destroyed through its
// virtual base IVNLDesktop, so it declares no destructor of its own.
class __attribute__((visibility("default"))) IVNLAppDesktop : public virtual IVNLDesktop
{
public:
    virtual QDomDocument getSettingDocument() = 0;
    virtual QDomDocument getColorSettingDocument() = 0;
    virtual QString getName() = 0;
    virtual QString getPath() = 0;
    virtual void load(const QString& name, const QString& dir) = 0;
    virtual void save(const QString& name, const QString& dir) = 0;
};

Q_DECLARE_INTERFACE(IVNLAppDesktop, "IVNLAppDesktop")
