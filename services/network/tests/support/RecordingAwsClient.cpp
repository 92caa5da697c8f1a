// A stand-in object-storage library for the network service's tests: it records what it was handed and
// answers with what the test asked for. Built once whole and once without its hasUpload and release
// functions.
#include "KVXAwsClientTypes.h"

#include <QFileInfo>

namespace {

// What the last call was handed, together with the answer that the next calls give.
// localFileExisted starts as true, so a test that expects false can see it only after a download
// has run.
struct Recorded
{
    KVXAwsProxyRecord proxy;
    QString first, objectName, third;
    bool localFileExisted = true;
    bool answer = false;
    int calls = 0;
};

Recorded& recorded()
{
    static Recorded r;
    return r;
}

// Copies the values, since the pointers belong to the caller and the test reads them after the
// call has returned. A null third, as aws_s3_hasUpload passes, clears the text kept from the call
// before.
void remember(const QString* first, const QString* objectName, const QString* third,
              const KVXAwsProxyRecord* proxy)
{
    Recorded& r = recorded();
    ++r.calls;
    r.first = *first;
    r.objectName = *objectName;
    r.third = third ? *third : QString();
    r.proxy = *proxy;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) bool aws_s3_download(const QString* first, const QString* objectName,
                                                            const QString* localFile,
                                                            const KVXAwsProxyRecord* proxy,
                                                            const KVXAwsProgressRecord* progress)
{
    remember(first, objectName, localFile, proxy);
    // Checked during the call, because the caller may create or delete the file afterwards. Only
    // downloads update this field.
    recorded().localFileExisted = QFileInfo::exists(*localFile);
    // Reports 5 of 10 once, handing back the caller's own client pointer, and does nothing when no
    // callback was given.
    if (progress->progress)
        progress->progress(progress->client, 5, 10);
    return recorded().answer;
}

__attribute__((visibility("default"))) bool aws_s3_upload(const QString* first, const QString* objectName,
                                                          const QString* third,
                                                          const KVXAwsProxyRecord* proxy,
                                                          const KVXAwsProgressRecord*)
{
    remember(first, objectName, third, proxy);
    return recorded().answer;
}

#ifndef RECORDING_AWS_PARTIAL
__attribute__((visibility("default"))) bool aws_s3_hasUpload(const QString* first, const QString* objectName,
                                                             const KVXAwsProxyRecord* proxy)
{
    remember(first, objectName, nullptr, proxy);
    return recorded().answer;
}

// Only raises the count, so what the call before was handed stays readable.
__attribute__((visibility("default"))) void aws_s3_release()
{
    ++recorded().calls;
}
#endif

// For the test: what the last call was handed, and what the next answers.
__attribute__((visibility("default"))) void recording_aws_last(KVXAwsProxyRecord* proxy, QString* first,
                                                               QString* objectName, QString* third,
                                                               bool* localFileExisted, int* calls)
{
    const Recorded& r = recorded();
    *proxy = r.proxy;
    *first = r.first;
    *objectName = r.objectName;
    *third = r.third;
    *localFileExisted = r.localFileExisted;
    *calls = r.calls;
}

// The answer stays in force for later calls until it is set again.
__attribute__((visibility("default"))) void recording_aws_answer(bool answer)
{
    recorded().answer = answer;
}
}
