/*
 * Checks how hardware identifiers are collected and turned into a fingerprint, without depending
 * on the hardware of the machine that runs the tests. A fixture builds a small file tree in a
 * temporary folder and points the root of the sources at it, while the network address and
 * processor queries are replaced by lambdas. The tests fill the tree first and then call the
 * collecting or the digest function, which read it at that moment. Separate tests cover the text
 * normalisation by itself and one run against the real system.
 */
#include "KVXDeviceUtils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A fake sysfs/proc/etc tree with a fake address query and processor id.
class FingerprintFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_sources.root = m_dir.path();
        // Looks the address up at call time, so a test can add or replace addresses after SetUp.
        // An unknown name gives an empty array, which stands for a failed query.
        m_sources.permanentAddress = [this](const QString& name) { return m_addresses.value(name); };
        m_sources.processorId = [] { return QStringLiteral("BFEBFBFF000906EA"); };
    }

    void write(const QString& relative, const QByteArray& data)
    {
        // Creates the parent folders first, since opening a file for writing does not. The file is
        // closed when f goes out of scope, so the data is on disk before the code under test reads
        // it. A failed ASSERT leaves only this helper, not the calling test.
        const QString path = m_dir.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // An entry that belongs to a physical device has a device link (a folder is enough here).
    void device(const QString& classFolder, const QString& name)
    {
        QDir().mkpath(m_dir.path() + QLatin1Char('/') + classFolder + QLatin1Char('/') + name + "/device");
    }
    // The tree supplies only the adapter's name and device folder; the address comes from the
    // query.
    void adapter(const QString& name, const QByteArray& address)
    {
        device("sys/class/net", name);
        m_addresses.insert(name, address);
    }
    void disk(const QString& name, const QByteArray& serial, const QByteArray& removable = "0\n")
    {
        device("sys/block", name);
        write("sys/block/" + name + "/removable", removable);
        write("sys/block/" + name + "/device/serial", serial);
    }

    QTemporaryDir m_dir;
    QMap<QString, QByteArray> m_addresses;
    KVXDeviceUtils::Sources m_sources;
};

const QByteArray kMac = QByteArray::fromHex("001a2b3c4d5e");

} // namespace

TEST(KVXDeviceUtilsTest, Normalisation)
{
    // For "ABC" the pair AB becomes BA and the single C stays, giving "BAC". "WD-123 " splits into
    // WD, -1, 23 and a lone blank; swapping gives "DW1-32 ", and the blank is then dropped.
    struct Case
    {
        const char* raw;
        const char* expected;
    } cases[] = {
        // 40 hex digits: decoded to 20 characters, then swapped in pairs, blanks removed.
        {"5744575831323334353637383930414243442020", "DWXW2143658709BADC"},
        // 39 hex digits or a non-hex one: not decoded, only swapped.
        {"574457583132333435363738393041424344202", "754475851323334353637383930314243444022"},
        {"Z744575831323334353637383930414243442020", "7Z44758513233343536373839303142434440202"},
        // Odd length keeps its last character; blanks removed after the swap.
        {"WD-123 ", "DW1-32"},
        {"ABC", "BAC"},
        // A decoded code 0 ends the text.
        {"4142434400000000000000000000000000000000", "BADC"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KVXDeviceUtils::diskIdentifier(QString::fromLatin1(c.raw)), QString::fromLatin1(c.expected))
            << c.raw;
    EXPECT_EQ(KVXDeviceUtils::adapterIdentifier(kMac), "001A2B3C4D5E");
    EXPECT_EQ(KVXDeviceUtils::plainIdentifier("X570 AORUS  ELITE"), "X570AORUSELITE");
}

TEST_F(FingerprintFixture, HandComputedDigest)
{
    // The two processor entries share physical id 0, so the processor identifier appears once. The
    // expected list runs adapter, disk, processor, board, and the identifiers are in lower case
    // although the normalising functions return capitals.
    adapter("eth0", kMac);
    disk("sda", "WD-123 \n");
    write("proc/cpuinfo", "processor\t: 0\nphysical id\t: 0\nprocessor\t: 1\nphysical id\t: 0\n");
    write("sys/class/dmi/id/board_name", "X570 AORUS\n");
    EXPECT_EQ(KVXDeviceUtils::collectIdentifiers(m_sources),
              (QStringList{"001a2b3c4d5e", "dw1-32", "bfebfbff000906ea", "x570aorus"}));
    EXPECT_EQ(KVXDeviceUtils::getDeviceFingerPrint(m_sources), "706bbc95964ac33505f633d541902e48");
}

TEST_F(FingerprintFixture, SkipsVirtualLoopbackRemovableAndFailedQueries)
{
    adapter("eth0", kMac);
    adapter("eth1", QByteArray()); // the address query fails
    // The address is known, so only the missing device link can keep this entry out of the result.
    m_addresses.insert("lo", QByteArray::fromHex("000000000001"));
    QDir().mkpath(m_dir.path() + "/sys/class/net/lo");     // no device link
    QDir().mkpath(m_dir.path() + "/sys/class/net/virbr0"); // virtual
    m_addresses.insert("virbr0", QByteArray::fromHex("525400000001"));
    disk("sda", "S1\n");
    disk("sdb", "USB1\n", "1\n"); // removable
    // These three have a device folder, a serial and a removable flag of 0, so only their names
    // tell them apart from real disks.
    disk("loop0", "L0\n");
    disk("zram0", "Z0\n");
    disk("dm-0", "D0\n");
    // Serial from the VPD page, header stripped.
    device("sys/block", "nvme0n1");
    // The length 4 is needed because the header contains zero bytes, at which a plain C string
    // would end. Keeping "AB12" in a separate literal stops the \x04 escape from swallowing its
    // hex digits. Swapped in pairs, AB12 becomes ba21.
    write("sys/block/nvme0n1/removable", "0\n");
    write("sys/block/nvme0n1/device/vpd_pg80", QByteArray("\x00\x80\x00\x04", 4) + "AB12");
    // Unreadable or missing serial contributes nothing.
    device("sys/block", "sdc");
    write("sys/block/sdc/removable", "0\n");
    // The disks come in name order, nvme0n1 before sda. No cpuinfo was written, so the processor
    // identifier is missing even though the query would answer.
    EXPECT_EQ(KVXDeviceUtils::collectIdentifiers(m_sources), (QStringList{"001a2b3c4d5e", "ba21", "1s"}));
}

TEST_F(FingerprintFixture, FiveOfEachKindCount)
{
    // Creates sda to sdf with the serials D0 to D5, which the pair swap turns into 0d to 5d. There
    // is no adapter, so the disks open the list.
    for (int i = 0; i < 6; ++i)
        disk(QStringLiteral("sd%1").arg(QChar('a' + i)), QByteArray("D") + QByteArray::number(i));
    // Seven different physical ids would give seven processor identifiers; five is the limit.
    write("proc/cpuinfo", "physical id : 0\nphysical id : 1\nphysical id : 2\nphysical id : 3\n"
                          "physical id : 4\nphysical id : 5\nphysical id : 6\n");
    const QStringList ids = KVXDeviceUtils::collectIdentifiers(m_sources);
    EXPECT_EQ(ids.count("bfebfbff000906ea"), 5);
    EXPECT_EQ(ids.mid(0, 5), (QStringList{"0d", "1d", "2d", "3d", "4d"}));
}

TEST_F(FingerprintFixture, OrderOfSourcesDoesNotChangeDigest)
{
    adapter("eth0", kMac);
    adapter("eth1", QByteArray::fromHex("0a0b0c0d0e0f"));
    disk("sda", "AAA1\n");
    disk("sdb", "BBB2\n");
    const QString first = KVXDeviceUtils::getDeviceFingerPrint(m_sources);

    // The second tree holds the same four identifiers with the names exchanged, eth0 with eth1 and
    // sda with sdb. Collected by name they come in another order, so the digest can match only if
    // it does not depend on that order.
    QTemporaryDir other;
    m_sources.root = other.path();
    QDir().mkpath(other.path() + "/sys/class/net/eth0/device");
    QDir().mkpath(other.path() + "/sys/class/net/eth1/device");
    m_addresses.insert("eth0", QByteArray::fromHex("0a0b0c0d0e0f"));
    m_addresses.insert("eth1", kMac);
    // The disk helper writes below m_dir, so the files for the other root are written by hand.
    for (auto [name, serial] : {std::pair{"sda", "BBB2\n"}, std::pair{"sdb", "AAA1\n"}}) {
        QDir().mkpath(other.path() + "/sys/block/" + name + "/device");
        QFile r(other.path() + "/sys/block/" + name + "/removable");
        ASSERT_TRUE(r.open(QIODevice::WriteOnly));
        r.write("0");
        r.close();
        QFile s(other.path() + "/sys/block/" + name + "/device/serial");
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(serial);
    }
    EXPECT_EQ(KVXDeviceUtils::getDeviceFingerPrint(m_sources), first);
}

TEST_F(FingerprintFixture, MachineIdWhenNothingCollected)
{
    // Missing cpuinfo and board: nothing at all is collected.
    EXPECT_EQ(KVXDeviceUtils::getDeviceFingerPrint(m_sources), "d41d8cd98f00b204e9800998ecf8427e");
    // The machine id is used only while no hardware identifier was collected. The tree changes
    // between the calls, so the digest must be computed anew each time and not kept from an
    // earlier call.
    write("etc/machine-id", "0123456789ABCDEF0123456789ABCDEF\n");
    EXPECT_EQ(KVXDeviceUtils::getDeviceFingerPrint(m_sources), "8516ac99dc60603295de7bdb6a153530");
    // Once a hardware identifier exists the machine id plays no part.
    write("sys/class/dmi/id/board_name", "B1\n");
    EXPECT_EQ(KVXDeviceUtils::getDeviceFingerPrint(m_sources),
              QString::fromLatin1(QCryptographicHash::hash("b1", QCryptographicHash::Md5).toHex()));
}

TEST(KVXDeviceUtilsTest, ThisMachineGivesOneStableDigest)
{
    // The value differs between machines, so only its form, 32 small hex digits, and its
    // repeatability can be checked.
    const QString digest = KVXDeviceUtils::getDeviceFingerPrint();
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(digest).hasMatch()) << digest.toStdString();
    EXPECT_EQ(KVXDeviceUtils::getDeviceFingerPrint(), digest);
}
