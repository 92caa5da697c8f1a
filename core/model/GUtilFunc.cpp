/*
 * Answers small questions about files, the user, the time and the machine without keeping state.
 * File kinds are told by the name alone, so no file is opened.
 */
#include "model/GUtilFunc.h"

#include <QFileInfo>

#include <cerrno>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

bool hasSuffix(const QString& path, const char* suffix)
{
    // Only the part after the last dot counts: plan.dwg.bak has the suffix bak.
    return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

bool startsWithDrive(const QString& s)
{
    return s.size() >= 2 && s.at(1) == QLatin1Char(':') && s.at(0).isLetter() && s.at(0).unicode() < 128;
}

} // namespace

GUtilFunc& GUtilFunc::operator=(const GUtilFunc&)
{
    return *this;
}

bool GUtilFunc::IsDWGFile(const QString& path)
{
    return hasSuffix(path, "dwg");
}

bool GUtilFunc::IsCADFile(const QString& path)
{
    return hasSuffix(path, "dwg") || hasSuffix(path, "dxf");
}

bool GUtilFunc::IsPDFFile(const QString& path)
{
    return hasSuffix(path, "pdf");
}

bool GUtilFunc::IsHdifFile(const QString& path)
{
    return hasSuffix(path, "hdif");
}

bool GUtilFunc::IsXMLFile(const QString& path)
{
    return hasSuffix(path, "xml");
}

QString GUtilFunc::ParseFileProtocol(const QString& url)
{
    static const QLatin1String prefix("file:///");
    if (!url.startsWith(prefix, Qt::CaseInsensitive))
        return QString();
    const QString rest = url.mid(prefix.size());
    // The third slash is the root of a Unix path; a drive path starts after it.
    if (startsWithDrive(rest))
        return rest;
    return QLatin1Char('/') + rest;
}

QString GUtilFunc::GetCurrentUser()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 1024;
    std::vector<char> buffer(static_cast<size_t>(size));
    for (;;) {
        passwd pwd{};
        passwd* result = nullptr;
        const int rc = getpwuid_r(geteuid(), &pwd, buffer.data(), buffer.size(), &result);
        // A buffer too small for the entry is doubled, from 1024 to 2048 and so on, until it
        // reaches 1 MiB; after that the USER variable decides.
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // pw_name points into buffer, so the name is converted while the buffer still exists.
        if (rc == 0 && result && result->pw_name && result->pw_name[0])
            return QString::fromLocal8Bit(result->pw_name);
        break;
    }
    return qEnvironmentVariable("USER");
}

QString GUtilFunc::GetTickCount()
{
    return GetTickCount(QDateTime::currentDateTime());
}

QString GUtilFunc::GetTickCount(const QDateTime& at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    // Only minutes and seconds are padded to two digits, as in 9:07:02.
    return QStringLiteral("%1/%2/%3 %4:%5:%6")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

int GUtilFunc::getCupCount()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure; the caller then gets 1, so the count is never zero or negative.
    return n > 0 ? static_cast<int>(n) : 1;
}
