#pragma once

#include "VNLCommonExport.h"

#include <QString>
#include <QVariant>

// The machine's configuration store. Values the program once kept in the system registry live in the
// settings of organisation "Harlo", application "Contrava"; a registry path becomes a settings group.
// The store may hold deployment secrets (account key and secret, storage secret): what this class writes
// leaves the file readable by its owner only, like the per-user settings file.
class VNLCOMMON_EXPORT VNLRegistry
{
public:
    static QString organization() { return QStringLiteral("Harlo"); }
    static QString application() { return QStringLiteral("Contrava"); }

    // "HKEY_LOCAL_MACHINE\SOFTWARE\A\B\C" (either separator) -> "A/B/C"; other paths keep their words.
    static QString groupOf(const QString& registryPath);

    // A value under a group; absent or wrong-typed values (a list where a text is wanted) give the default.
    static QString readString(const QString& group, const QString& name, const QString& defaultValue);
    static bool readBool(const QString& group, const QString& name, bool defaultValue);
    static void writeValue(const QString& group, const QString& name, const QVariant& value);

    // The store's file.
    static QString fileName();
    // Called before secrets are read from the store: when other users may read its file, says so once
    // per run in the family log. True when the file is readable by others.
    static bool warnIfReadableByOthers();
};
