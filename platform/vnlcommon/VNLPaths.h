#pragma once

#include "VNLCommonExport.h"

#include <QByteArray>
#include <QString>

// Folders and files of the running program and of the machine.

// Environment variable that moves "the program folder" (tests put Config.ini, Configs/ and plugins/ there).
#define VNL_PROGRAM_DIR_ENV "CONTRAVA_PROGRAM_DIR"

// The program folder, ending with "/"; the environment override is read once per process.
VNLCOMMON_EXPORT QString exePath();
// The full path of the running executable.
VNLCOMMON_EXPORT QString exeFullName();
// The user's documents folder, ending with "/".
VNLCOMMON_EXPORT QString getUserDocumentsPath();
// The machine's shared documents folder (setting Paths/CommonDocuments, else the shared data location);
// without a trailing separator.
VNLCOMMON_EXPORT QString getCommonDocumentsPath();

// True when a file or folder exists at the path.
VNLCOMMON_EXPORT bool fileExists(const QString& path);
// Copies source to target; an existing target is replaced only when overwrite is true.
VNLCOMMON_EXPORT bool copyFile(const QString& source, const QString& target, bool overwrite);
// The path with "/" appended when it has none; an empty path stays empty.
VNLCOMMON_EXPORT QString includeTrailingPathDelimiter(const QString& path);
// Creates the folder with all missing parents; true when it exists afterwards.
VNLCOMMON_EXPORT bool forceDirectories(const QString& path);
// A new globally unique identifier as text, usable as a folder name.
VNLCOMMON_EXPORT QString createGuidString();

// Files that hold secrets (login tokens) are readable by their owner only.
// Creates the file with mode 0600 and the given content; false when it exists already or cannot be made.
VNLCOMMON_EXPORT bool createOwnerOnlyFile(const QString& path, const QByteArray& content);
// Sets mode 0600 on an existing file.
VNLCOMMON_EXPORT bool setOwnerOnly(const QString& path);
// Whether users other than the owner may read the file (its group or others have the read right).
VNLCOMMON_EXPORT bool isReadableByOthers(const QString& path);
