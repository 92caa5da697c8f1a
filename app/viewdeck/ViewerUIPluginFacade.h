#pragma once

#include "IVNLUIPluginFacade.h"
#include "ViewDeckExport.h"

// The viewer plug-in library's facade: one per process, owned by the library.
class VIEWDECK_EXPORT ViewerUIPluginFacade : public IVNLUIPluginFacade
{
public:
    void releaseHook() override;
    // A new ViewerUIPlugin with its extension, owned by the caller.
    IVNLUIPlugin* createUIPlugin(IVNLUIService* service) override;
};
