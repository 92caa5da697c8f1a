#pragma once

class KVXUser;
class KVXCWProjectList;
class KVXProjectInfo;
// What the fake back end counts; the tests read it through the library's exported "fakeCounters".

struct FakeBackendCounters
{
    int loginFactoryCalls = 0;
    int loginsDeleted = 0;
    int userManagersDeleted = 0;
    int fileServicesDeleted = 0;
    int commonsDeleted = 0;
    int ocrDeleted = 0;
    int projectDataMade = 0;
    int idManagersMade = 0;
    int releaseNetworkCalls = 0;
    // How long initLoginManager takes, to hold the init thread in its run.
    int loginDelayMs = 0;
    // initLoginManager waits while this holds (a minute at most); the test lets it go.
    volatile bool loginHeld = false;
    char lastGuid[64] = {};
    // What the login manager answers as the current user (the test keeps it).
    KVXUser* currentUser = nullptr;
};

using FakeCountersFunc = FakeBackendCounters* (*)();
using FakeAddProjectFunc = void (*)(KVXCWProjectList* list, KVXProjectInfo* project, int type);
