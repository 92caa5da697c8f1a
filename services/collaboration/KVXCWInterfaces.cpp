// Out-of-line destructors anchor each interface's vtable and type identity in this library.
#include "IKVXCWProjectAdditionalInfo.h"
#include "KVXCWCommon.h"
#include "KVXCWFileService.h"
#include "KVXCWFileServiceProgress.h"
#include "KVXCWIDManager.h"
#include "KVXCWMessage.h"
#include "KVXCWProjectData.h"
#include "KVXCWProjectPermission.h"

#include <QCryptographicHash>
#include <QFile>

KVXCWProjectPermission::~KVXCWProjectPermission() = default;

KVXCWProjectData::KVXCWProjectData(QObject* parent) : QObject(parent) {}
KVXCWProjectData::~KVXCWProjectData() = default;

KVXCWIDManager::KVXCWIDManager(QObject* parent) : QObject(parent) {}
KVXCWIDManager::~KVXCWIDManager() = default;

KVXCWMessage::KVXCWMessage(QObject* parent) : QObject(parent) {}
KVXCWMessage::~KVXCWMessage() = default;

KVXCWCommon::~KVXCWCommon() = default;
IKVXCWProjectAdditionalInfo::~IKVXCWProjectAdditionalInfo() = default;
KVXCWFileService::~KVXCWFileService() = default;

QString KVXCWFileService::md5(QString path)
{
    // The local QFile closes itself on both return paths.
    QFile file(path);
    // The empty result marks failure, and KVXCWOCRParams::fileMD5 relies on it to try again. A
    // readable file of zero bytes still gives a 32-character digest.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Reads the device piece by piece, so a large file is not held in memory as a whole.
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

KVXCWFileServiceProgress::KVXCWFileServiceProgress(bool isDownload, QObject* parent)
    : QObject(parent), m_isDownload(isDownload)
{
}

// The direction fixed at construction picks the signal, so one reporter serves either downloads or
// uploads.
void KVXCWFileServiceProgress::emitSignal(qint64 done, qint64 total)
{
    if (m_isDownload)
        emit downloadProgress(done, total);
    else
        emit uploadProgress(done, total);
}

// Static, so that its address fits a plain function pointer. The cast is unchecked: object must
// have started as a KVXCWFileServiceProgress pointer.
void KVXCWFileServiceProgress::progress(void* object, qint64 done, qint64 total)
{
    if (object)
        static_cast<KVXCWFileServiceProgress*>(object)->emitSignal(done, total);
}
