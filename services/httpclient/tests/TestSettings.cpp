#include "TestSettings.h"

#include <QTemporaryDir>

#include <cstdlib>

namespace {

struct PrivateConfigHome
{
    QTemporaryDir dir;
    PrivateConfigHome() { ::setenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()).constData(), 1); }
};

PrivateConfigHome& configHome()
{
    static PrivateConfigHome home;
    return home;
}

// Set up when the program loads, before any test or library reads a setting.
[[maybe_unused]] const bool kConfigured = (configHome(), true);

} // namespace

QSettings testSettings()
{
    return QSettings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
}
