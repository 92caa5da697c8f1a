/*
 * Links document windows to the application: casting the running application object finds the
 * shared workspace, and a failed cast gives null.
 */
#include "KVXUtilityMDIChild.h"

#include "KVXUtilityApp.h"
#include "KVXUtilityWorkSpaceFrame.h"

KVXUtilityMDIChild::KVXUtilityMDIChild(IVNLMainForm* mainForm) : VNLMDIChild(mainForm, nullptr) {}

VNLWorkSpaceFrame* KVXUtilityMDIChild::createWorkSpaceFrame()
{
    auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance());
    return app ? app->getWorkspace() : nullptr;
}
