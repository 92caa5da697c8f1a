#include "KVXScreenshot.h"

#include "OEScreenshot.h"

template class IKVXSingleton<KVXScreenshot>;

KVXScreenshot::KVXScreenshot() = default;

KVXScreenshot::~KVXScreenshot()
{
    OEScreenshot::destroyInstance();
}

void KVXScreenshot::slotComplete()
{
    emit complete(bConvert);
}

void KVXScreenshot::slotScreenshot(bool convert)
{
    bConvert = convert;
    OEScreenshot* capture = OEScreenshot::instance();
    // Unique: a second request during a running capture must not report its end twice.
    connect(capture, &OEScreenshot::complete, this, &KVXScreenshot::slotComplete, Qt::UniqueConnection);
}
