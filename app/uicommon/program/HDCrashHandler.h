#pragma once

#include "ContravaUICommonExport.h"

#include <QString>

// The program's last words. installCrashHandlers, called first thing in main, makes a fatal signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) or an exception nobody caught write a report "hdf_error_log.dmp" into
// the user's data folder (or the given folder): the cause and a backtrace, readable by the owner only. The
// user is told on stderr where it is; then the process ends by the same signal, so a parent or a core dump
// sees the real cause.
//
// The report file is opened when the handlers are installed: the handlers themselves only truncate and write
// it, with calls that are safe inside a signal handler. A report of an earlier run stays until the next
// crash. Beside a report it writes, the crash leaves a mark "hdf_error_log.unread", so that the next start
// can tell the user once (takeUnreadCrashReport).

// Installs the handlers; folder empty: the user's data folder. False when the report file cannot be opened
// (the handlers are installed all the same and still tell the user).
CONTRAVAUICOMMON_EXPORT bool installCrashHandlers(const QString& folder = QString());
// Replaces the report with the cause (signal number and a short text) and the calling thread's backtrace.
// Safe inside a signal handler; does nothing before installCrashHandlers opened the file.
CONTRAVAUICOMMON_EXPORT void writeCrashDump(int signalNumber, const char* reason);
// The report's full path once installed; empty before.
CONTRAVAUICOMMON_EXPORT QString crashDumpPath();
// The report a crash of an earlier run wrote and the user was not told of yet: its full path, taken once (the
// mark goes), or empty. Reads the folder installCrashHandlers was given; empty before it.
CONTRAVAUICOMMON_EXPORT QString takeUnreadCrashReport();
