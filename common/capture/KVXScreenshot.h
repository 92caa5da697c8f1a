#pragma once

#include "IKVXSingleton.h"
#include "KVXCommonExport.h"

#include <QObject>

class KVXScreenshot;
extern template class IKVXSingleton<KVXScreenshot>;

// The process-wide entry to the screen-capture tool: starts a capture and reports when it is over.
class KVXCOMMON_EXPORT KVXScreenshot : public QObject, public IKVXSingleton<KVXScreenshot>
{
    Q_OBJECT
    friend class IKVXSingleton<KVXScreenshot>;

signals:
    // The capture is over; bConvert is the caller's flag, passed back unchanged.
    void complete(bool bConvert = false);

public slots:
    void slotComplete();
    // Starts a capture, or joins the running one.
    void slotScreenshot(bool bConvert = false);

protected:
    KVXScreenshot();
    virtual ~KVXScreenshot();

private:
    bool bConvert = false;
};
