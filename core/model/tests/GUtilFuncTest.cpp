/*
 * Checks the helper functions against tables of inputs with expected results, and against what the
 * operating system itself reports for the user and the processor count. The tests share no state;
 * the one that changes an environment variable puts its value back.
 */
#include "model/GUtilFunc.h"

#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

TEST(GUtilFunc, SuffixTests)
{
    // Only the last suffix counts, in any letter case: "a.dwg.bak" matches nothing, and neither
    // does "dwg" without a dot. A DWG file is also a CAD file, while a DXF file is CAD only.
    struct Case
    {
        const char* path;
        bool dwg, cad, pdf, hdif, xml;
    } cases[] = {
        {"/d/a.DwG", true, true, false, false, false},
        {"/d/plan.old.dwg", true, true, false, false, false},
        {"/d/a.dwg.bak", false, false, false, false, false},
        {"/d/dwg", false, false, false, false, false},
        {"/d/a.DXF", false, true, false, false, false},
        {"C:/d/a.Pdf", false, false, true, false, false},
        {"a.HDIF", false, false, false, true, false},
        {"data.xml", false, false, false, false, true},
        {"", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(GUtilFunc::IsDWGFile(p), c.dwg) << c.path;
        EXPECT_EQ(GUtilFunc::IsCADFile(p), c.cad) << c.path;
        EXPECT_EQ(GUtilFunc::IsPDFFile(p), c.pdf) << c.path;
        EXPECT_EQ(GUtilFunc::IsHdifFile(p), c.hdif) << c.path;
        EXPECT_EQ(GUtilFunc::IsXMLFile(p), c.xml) << c.path;
    }
}

TEST(GUtilFunc, ParseFileProtocol)
{
    // An empty result means the text isn't a file URL with three slashes. The slash before a drive
    // letter is dropped, giving "C:/a.dwg", but a Unix path keeps it, giving "/home/a.dwg".
    struct Case
    {
        const char* url;
        const char* path;
    } cases[] = {
        {"FILE:///C:/a.dwg", "C:/a.dwg"},
        {"file:///c:\\x\\a.dwg", "c:\\x\\a.dwg"},
        {"file:///home/a.dwg", "/home/a.dwg"},
        {"File:///tmp/plan 1.dxf", "/tmp/plan 1.dxf"},
        {"C:/a.dwg", ""},
        {"/home/a.dwg", ""},
        {"file://C:/a.dwg", ""},
        {"file://host/a.dwg", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUtilFunc::ParseFileProtocol(QString::fromUtf8(c.url)), QString::fromUtf8(c.path)) << c.url;
}

TEST(GUtilFunc, GetTickCountPattern)
{
    // Month, day and hour carry no leading zero, while minute and second always have two digits,
    // as in "2026/1/5 9:05:07".
    struct Case
    {
        QDateTime at;
        const char* text;
    } cases[] = {
        {QDateTime(QDate(2026, 1, 5), QTime(9, 5, 7)), "2026/1/5 9:05:07"},
        {QDateTime(QDate(2025, 12, 31), QTime(23, 59, 9)), "2025/12/31 23:59:09"},
        {QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0)), "2024/3/1 0:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUtilFunc::GetTickCount(c.at), QString::fromUtf8(c.text));

    // The clock form follows the same pattern.
    const QString now = GUtilFunc::GetTickCount();
    // The current time can't be predicted, so only the shape is checked; exactMatch requires the
    // whole string to fit.
    EXPECT_TRUE(QRegExp("\\d+/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d\\d:\\d\\d").exactMatch(now))
        << now.toStdString();
}

TEST(GUtilFunc, CurrentUserComesFromTheSystem)
{
    // Looks up the effective user id, the account whose rights the process has.
    const passwd* pw = getpwuid(geteuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(GUtilFunc::GetCurrentUser(), QString::fromLocal8Bit(pw->pw_name));

    // $USER does not override the account the process runs as.
    const QByteArray saved = qgetenv("USER");
    qputenv("USER", "someone-else");
    EXPECT_EQ(GUtilFunc::GetCurrentUser(), QString::fromLocal8Bit(pw->pw_name));
    qputenv("USER", saved);
}

TEST(GUtilFunc, ProcessorCount)
{
    const int n = GUtilFunc::getCupCount();
    EXPECT_GE(n, 1);
    // Counts the processors online now, which can be fewer than those configured.
    EXPECT_EQ(n, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
}
