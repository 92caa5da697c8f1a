#pragma once

#include "ViewDeckExport.h"

class IVNLUIPluginFacade;

// Holds the library's one facade: made by the first getUIPluginFacade call, deleted when the library is
// unloaded or the process ends.
class VIEWDECK_EXPORT GPluginHelper
{
public:
    GPluginHelper();
    virtual ~GPluginHelper();
    GPluginHelper(const GPluginHelper&) = delete;
    GPluginHelper& operator=(const GPluginHelper&) = delete;

    static IVNLUIPluginFacade* facade();
};

extern "C" VIEWDECK_EXPORT IVNLUIPluginFacade* getUIPluginFacade();
