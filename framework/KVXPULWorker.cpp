/*
 * Starts the message service with the product code, version and user name of the running
 * application. A result of true says that start was called, not that a connection exists; without
 * an application object the result is false.
 */
#include "KVXPULWorker.h"

#include "KVXPULService.h"
#include "KVXUtilityApp.h"
#include "hxServerRequest.h"
#include "hxUser.h"

bool KVXPULWorker::doWork()
{
    KVXUtilityApp* application = hxServerRequest::app();
    if (!application)
        return false;
    KVXPULService::getInstance()->start(application->productCode(), application->appVersion(),
                                        application->getUser()->userName());
    return true;
}
