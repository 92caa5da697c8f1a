#pragma once

#include "IVNLFrame.h"

class IVNLAppDesktop;
class IVNLStatusBar;
class IVNLToolBarBuilder;
class IVNLUIPlugin;

// The workspace frame as plug-ins see it. Destroyed through its virtual base IVNLFrame, so it declares no
// destructor of its own.
class __attribute__((visibility("default"))) IVNLUIService : public virtual IVNLFrame
{
public:
    virtual void* getContext() = 0;
    virtual IVNLUIPlugin* getUIPlugin() = 0;
    virtual IVNLAppDesktop* getDesktop() = 0;
    virtual IVNLToolBarBuilder* getToolBarBuilder() = 0;
    virtual IVNLStatusBar* getStatusBar() = 0;
    virtual int getTag() = 0;
    virtual void openFrameURL(const QString& url, const QString& param) = 0;
    virtual void initialize(void* context) = 0;
    virtual bool getFreeOnChange() = 0;
};

Q_DECLARE_INTERFACE(IVNLUIService, "IVNLUIService")
