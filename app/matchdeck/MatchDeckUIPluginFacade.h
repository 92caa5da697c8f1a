#pragma once

#include "IVNLUIPluginFacade.h"

// The compare plug-in's facade: one plug-in per document window.
class MatchDeckUIPluginFacade : public IVNLUIPluginFacade
{
public:
    void releaseHook() override {}
    IVNLUIPlugin* createUIPlugin(IVNLUIService* service) override;
};
