// The four functions the network service resolves by name.
#include "KVXAwsClientExport.h"
#include "KVXAwsS3Client.h"

using harlo::aws::KVXAwsS3Client;

extern "C" {

KVXAWSCLIENT_EXPORT bool aws_s3_download(const QString* first, const QString* objectName,
                                         const QString* localFile, const KVXAwsProxyRecord* proxy,
                                         const KVXAwsProgressRecord* progress)
{
    if (!first || !objectName || !localFile)
        return false;
    return KVXAwsS3Client(KVXAwsS3Client::Config::fromSettings())
        .download(*first, *objectName, *localFile, proxy, progress);
}

KVXAWSCLIENT_EXPORT bool aws_s3_upload(const QString* first, const QString* objectName, const QString* third,
                                       const KVXAwsProxyRecord* proxy, const KVXAwsProgressRecord* progress)
{
    if (!first || !objectName || !third)
        return false;
    return KVXAwsS3Client(KVXAwsS3Client::Config::fromSettings())
        .upload(*first, *objectName, *third, proxy, progress);
}

KVXAWSCLIENT_EXPORT bool aws_s3_hasUpload(const QString* first, const QString* objectName,
                                          const KVXAwsProxyRecord* proxy)
{
    if (!first || !objectName)
        return false;
    return KVXAwsS3Client(KVXAwsS3Client::Config::fromSettings()).exists(*first, *objectName, proxy);
}

// Every transfer cleans up after itself; libcurl's global state is shared with the rest of the process
// and stays.
KVXAWSCLIENT_EXPORT void aws_s3_release() {}
}
