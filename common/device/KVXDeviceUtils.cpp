/*
 * Reduces a Linux computer's hardware identifiers to one MD5 digest. The entry point supplies the
 * real driver and cpuid queries; collectIdentifiers() then gathers adapters, disks, processors and
 * board, reading sysfs and proc below a root folder and dropping empty values. The values are
 * normalised and lower-cased, then sorted and joined before hashing. If nothing was found, the
 * machine id stands in. No state is kept between calls, but a change to the normalisation, limits
 * or filters can change the digest of the same computer.
 */
#include "KVXDeviceUtils.h"

#include "KVXSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstring>

#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

// At most this many identifiers of one kind count, and a value is read to at most this length.
constexpr int kMaxPerKind = 5;
constexpr int kMaxValueLength = 127;
// The permanent address is read into a buffer of this size.
constexpr int kMaxAddressBytes = 8;

// A sysfs or proc file's content up to a limit; empty when it cannot be read.
QByteArray readSmallFile(const QString& path, qint64 limit = 4096)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(limit);
}

// A text attribute as a driver reports it: up to the first line end or NUL, without the line end.
QString readAttribute(const QString& path)
{
    QByteArray data = readSmallFile(path);
    const int end = data.indexOf('\n');
    if (end >= 0)
        data.truncate(end);
    const int nul = data.indexOf('\0');
    if (nul >= 0)
        data.truncate(nul);
    return QString::fromLatin1(data).left(kMaxValueLength);
}

// Entries of a sysfs class folder that belong to a physical device, in name order.
QStringList deviceEntries(const QString& folder)
{
    QStringList result;
    // Sorting by name makes the later cut to kMaxPerKind pick the same entries as long as the
    // names stay the same.
    const QStringList names =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& name : names) {
        // Purely virtual entries, such as the loopback interface, have no device link and are left
        // out.
        if (QFileInfo::exists(folder + QLatin1Char('/') + name + QStringLiteral("/device")))
            result << name;
    }
    return result;
}

bool isVirtualDisk(const QString& name)
{
    static const char* const prefixes[] = {"loop", "ram", "zram", "dm-"};
    for (const char* prefix : prefixes) {
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// The unit serial number page: a 4-byte header, then the serial as text.
QString readVpdSerial(const QString& path)
{
    const QByteArray page = readSmallFile(path);
    if (page.size() <= 4)
        return QString();
    QByteArray serial = page.mid(4);
    const int nul = serial.indexOf('\0');
    if (nul >= 0)
        serial.truncate(nul);
    return QString::fromLatin1(serial).left(kMaxValueLength);
}

// Tries three places in turn and stops at the first value that is not blank. The text is returned
// untrimmed, because diskIdentifier() swaps characters in pairs: " ABC" ends as "ACB", but "ABC"
// would end as "BAC".
QString diskSerial(const QString& entry)
{
    QString serial = readAttribute(entry + QStringLiteral("/serial"));
    if (serial.trimmed().isEmpty())
        serial = readAttribute(entry + QStringLiteral("/device/serial"));
    if (serial.trimmed().isEmpty())
        serial = readVpdSerial(entry + QStringLiteral("/device/vpd_pg80"));
    return serial;
}

bool isHexText(const QString& text)
{
    for (QChar c : text) {
        // isxdigit() needs a value that fits an unsigned char, so a non-ASCII character is
        // replaced by 'x', which is not a hex digit.
        if (!isxdigit(c.unicode() < 128 ? c.unicode() : 'x'))
            return false;
    }
    return true;
}

// Counts packages, not cores: eight processor entries with physical ids 0 and 1 give 2. Empty
// input gives 0.
int distinctPhysicalProcessors(const QByteArray& cpuinfo)
{
    QSet<QByteArray> ids;
    bool anyProcessor = false;
    for (const QByteArray& line : cpuinfo.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        if (key == "processor")
            anyProcessor = true;
        else if (key == "physical id")
            ids.insert(line.mid(colon + 1).trimmed());
    }
    // Without topology lines (some virtual machines) the listed processors are one package.
    if (ids.isEmpty())
        return anyProcessor ? 1 : 0;
    return ids.size();
}

} // namespace

QString KVXDeviceUtils::getDeviceFingerPrint()
{
    Sources sources;
    sources.permanentAddress = &KVXDeviceUtils::queryPermanentAddress;
    sources.processorId = &KVXDeviceUtils::queryProcessorId;
    return getDeviceFingerPrint(sources);
}

QString KVXDeviceUtils::getDeviceFingerPrint(const Sources& sources)
{
    QStringList identifiers = collectIdentifiers(sources);
    if (identifiers.isEmpty()) {
        // Machines without readable serials (containers, some virtual machines) would otherwise all share
        // the digest of the empty text; the installation's machine id tells them apart.
        const QString machineId =
            plainIdentifier(readAttribute(sources.root + QStringLiteral("/etc/machine-id"))).toLower();
        if (!machineId.isEmpty())
            identifiers << machineId;
    }
    // Sorting makes the digest independent of the order of collection: "b", "a" and "a", "b" both
    // hash "a:b".
    std::sort(identifiers.begin(), identifiers.end());
    return KVXSystem::MD5(identifiers.join(QLatin1Char(':')));
}

QStringList KVXDeviceUtils::collectIdentifiers(const Sources& sources)
{
    return adapters(sources) + disks(sources) + processors(sources) + board(sources);
}

QString KVXDeviceUtils::adapterIdentifier(const QByteArray& permanentAddress)
{
    return QString::fromLatin1(permanentAddress.left(kMaxAddressBytes).toHex().toUpper());
}

QString KVXDeviceUtils::diskIdentifier(const QString& serialNumber)
{
    QString text = serialNumber.left(kMaxValueLength);
    // Exactly 40 hex digits are read as up to 20 encoded characters, ending at a zero byte: a
    // leading "3231" becomes "21".
    if (text.size() == 40 && isHexText(text)) {
        QString decoded;
        for (int i = 0; i < text.size(); i += 2) {
            const ushort code = text.midRef(i, 2).toUShort(nullptr, 16);
            if (code == 0)
                break;
            decoded += QChar(code);
        }
        text = decoded;
    }
    // Swaps neighbours, so "21" becomes "12" and "ABCDE" becomes "BADCE"; an odd last character
    // stays. Spaces are removed afterwards, since removing them earlier would shift the pairs.
    for (int i = 0; i + 1 < text.size(); i += 2) {
        const QChar first = text.at(i);
        text[i] = text.at(i + 1);
        text[i + 1] = first;
    }
    return plainIdentifier(text);
}

QString KVXDeviceUtils::plainIdentifier(const QString& value)
{
    QString text = value.left(kMaxValueLength);
    text.remove(QLatin1Char(' '));
    return text;
}

QByteArray KVXDeviceUtils::queryPermanentAddress(const QString& interfaceName)
{
    const QByteArray name = interfaceName.toLocal8Bit();
    // The name needs a closing NUL within IFNAMSIZ bytes. A longer one is refused rather than cut,
    // as the shortened name could belong to another interface.
    if (name.isEmpty() || name.size() >= IFNAMSIZ)
        return QByteArray();
    // The socket serves as a handle for the ioctl; nothing is sent through it.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return QByteArray();
    // The request header is followed by room for the address.
    constexpr unsigned kRoom = 32;
    // Aligned for the structure that is laid over the bytes; the address follows directly after
    // the header.
    alignas(ethtool_perm_addr) unsigned char buffer[sizeof(ethtool_perm_addr) + kRoom];
    std::memset(buffer, 0, sizeof buffer);
    auto* request = reinterpret_cast<ethtool_perm_addr*>(buffer);
    request->cmd = ETHTOOL_GPERMADDR;
    // Tells the driver how much room there is. On success the field holds the real address length,
    // which is checked before the copy below.
    request->size = kRoom;
    ifreq ifr;
    std::memset(&ifr, 0, sizeof ifr);
    std::memcpy(ifr.ifr_name, name.constData(), size_t(name.size()));
    ifr.ifr_data = reinterpret_cast<char*>(buffer);
    const bool ok = ::ioctl(fd, SIOCETHTOOL, &ifr) == 0;
    ::close(fd);
    if (!ok || request->size == 0 || request->size > kRoom)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(buffer + sizeof(ethtool_perm_addr)), int(request->size));
}

QString KVXDeviceUtils::queryProcessorId()
{
#if defined(__i386__) || defined(__x86_64__)
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return QString();
    // Zero padding keeps both halves at eight digits: EDX 1F and EAX A0 give "0000001F000000A0".
    return QStringLiteral("%1%2")
        .arg(edx, 8, 16, QLatin1Char('0'))
        .arg(eax, 8, 16, QLatin1Char('0'))
        .toUpper();
#else
    return QString();
#endif
}

QStringList KVXDeviceUtils::adapters(const Sources& sources)
{
    QStringList result;
    if (!sources.permanentAddress)
        return result;
    for (const QString& name : deviceEntries(sources.root + QStringLiteral("/sys/class/net"))) {
        if (result.size() >= kMaxPerKind)
            break;
        // A failed driver query skips the adapter; it does not count toward the limit.
        const QString id = adapterIdentifier(sources.permanentAddress(name)).toLower();
        if (!id.isEmpty())
            result << id;
    }
    return result;
}

QStringList KVXDeviceUtils::disks(const Sources& sources)
{
    QStringList result;
    const QString folder = sources.root + QStringLiteral("/sys/block");
    for (const QString& name : deviceEntries(folder)) {
        // The limit counts accepted disks, so skipped ones do not use it up.
        if (result.size() >= kMaxPerKind)
            break;
        const QString entry = folder + QLatin1Char('/') + name;
        // A missing removable attribute reads as empty and excludes the disk, just as "1" does.
        if (isVirtualDisk(name) || readAttribute(entry + QStringLiteral("/removable")).trimmed() != "0")
            continue;
        const QString serial = diskSerial(entry);
        if (serial.trimmed().isEmpty())
            continue;
        const QString id = diskIdentifier(serial).toLower();
        if (!id.isEmpty())
            result << id;
    }
    return result;
}

QStringList KVXDeviceUtils::processors(const Sources& sources)
{
    QStringList result;
    if (!sources.processorId)
        return result;
    // The listing grows with the number of cores, hence a 4 MiB limit instead of the default 4096
    // bytes.
    const int count = qMin(kMaxPerKind, distinctPhysicalProcessors(readSmallFile(
                                            sources.root + QStringLiteral("/proc/cpuinfo"), 4 << 20)));
    // This one identifier is repeated for each package, so a second processor changes the digest;
    // an empty one adds nothing.
    const QString id = plainIdentifier(sources.processorId()).toLower();
    for (int i = 0; i < count && !id.isEmpty(); ++i)
        result << id;
    return result;
}

QStringList KVXDeviceUtils::board(const Sources& sources)
{
    // Equal boards share this product name, so it tells models apart, not single machines. An
    // unreadable name adds nothing.
    const QString id =
        plainIdentifier(readAttribute(sources.root + QStringLiteral("/sys/class/dmi/id/board_name")))
            .toLower();
    return id.isEmpty() ? QStringList() : QStringList{id};
}
