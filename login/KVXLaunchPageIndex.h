#pragma once

// The page the login window opens at; also the page's index in its stack.
enum KVXLaunchPageIndex : int
{
    KVXLaunchLoginPage = 0,
    KVXLaunchSignUpPage = 1,
    KVXLaunchSignUpDonePage = 2,
    KVXLaunchProxyPage = 3,
};
