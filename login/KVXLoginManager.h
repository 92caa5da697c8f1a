#pragma once

#include "IKVXSingleton.h"
#include "KVXCWLogin.h"
#include "KVXLaunchPageIndex.h"
#include "KVXLoginExport.h"

#include <QString>

class KVXLoginManager;
extern template class IKVXSingleton<KVXLoginManager>;

// The program's one way into the login: the login window, or a login without a window.
class KVXLOGIN_EXPORT KVXLoginManager : public IKVXSingleton<KVXLoginManager>
{
    friend class IKVXSingleton<KVXLoginManager>;

public:
    // Blocks the calling thread for as long as the back end takes; the window's pages do not call it.
    bool login(const QString& user, const QString& password, KVXCWLogin::LoginType type);
    // Shows the login window at the page; true when the user ended up logged in (and, when the program
    // asks for it, agreed to the privacy policy).
    bool loginPrompt(KVXLaunchPageIndex page);

private:
    KVXLoginManager() = default;
    ~KVXLoginManager() = default;
};
