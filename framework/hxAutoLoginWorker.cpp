/*
 * Runs the engine's automatic login as a job, which fails when the application or its engine is
 * missing.
 */
#include "hxAutoLoginWorker.h"

#include "KVXUtilityApp.h"
#include "hxBizEngine.h"
#include "hxServerRequest.h"

bool hxAutoLoginWorker::doWork()
{
    KVXUtilityApp* application = hxServerRequest::app();
    hxBizEngine* engine = application ? application->getBizEngine() : nullptr;
    return engine && engine->autoLogin();
}
