#pragma once

#include "KVXCommonExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Identifies the computer by a digest of its hardware identifiers: network adapters' permanent addresses,
// fixed disks' serial numbers, processor identifiers and the base board's product. Only the digest leaves
// this class; the raw identifiers are never logged, stored or sent.
class KVXCOMMON_EXPORT KVXDeviceUtils
{
public:
    // Where the identifiers are read from. Tests point the root at a fixture folder and replace the two
    // hardware queries.
    struct Sources
    {
        // Folder under which sys/, proc/ and etc/ are read.
        QString root = QStringLiteral("/");
        // Permanent hardware address of a network interface; empty when the query fails.
        std::function<QByteArray(const QString& interfaceName)> permanentAddress;
        // The processor's identifier (cpuid leaf 1, EDX then EAX) as 16 upper-case hex digits; empty if
        // unknown.
        std::function<QString()> processorId;
    };

    // MD5 digest of the sorted, ":"-joined identifiers of this computer.
    static QString getDeviceFingerPrint();
    static QString getDeviceFingerPrint(const Sources& sources);

    // The identifiers, normalised and lower-cased, in collection order (adapters, disks, processors, board).
    static QStringList collectIdentifiers(const Sources& sources);

    // Normalisation of one kind's raw value; an empty result contributes nothing.
    static QString adapterIdentifier(const QByteArray& permanentAddress);
    static QString diskIdentifier(const QString& serialNumber);
    static QString plainIdentifier(const QString& value);

    // The real queries behind the default sources.
    static QByteArray queryPermanentAddress(const QString& interfaceName);
    static QString queryProcessorId();

private:
    static QStringList adapters(const Sources& sources);
    static QStringList disks(const Sources& sources);
    static QStringList processors(const Sources& sources);
    static QStringList board(const Sources& sources);
};
