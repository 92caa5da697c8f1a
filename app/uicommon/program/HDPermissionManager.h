#pragma once

#include "ContravaUICommonExport.h"
#include "IKVXSingleton.h"

class HDPermissionManager;
extern template class IKVXSingleton<HDPermissionManager>;

// Keeps the state of the program's ribbon bar for its workspace frame: 0 normal, 1 minimised to the tabs,
// 2 minimised to a tool bar. Process-wide; read and written on the GUI thread.
class CONTRAVAUICOMMON_EXPORT HDPermissionManager : public IKVXSingleton<HDPermissionManager>
{
    friend class IKVXSingleton<HDPermissionManager>;

public:
    void setRibbonBarStyle(int style) { m_ribbonBarStyle = style; }
    int getRibbonBarStyle() const { return m_ribbonBarStyle; }

private:
    HDPermissionManager() = default;
    virtual ~HDPermissionManager();

    int m_ribbonBarStyle = 0;
};
