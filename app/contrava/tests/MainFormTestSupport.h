#pragma once

// Helpers of the main form, facade and workspace frame tests: test plug-ins in the program folder, an
// initialised main form, captured log lines.

#include "ContravaMainForm.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace MainFormTest {

// What stands in the program folder under a plug-in library's name.
enum class PluginFile
{
    None,       // no file
    Frames,     // a plug-in whose facade gives the module frames "VIEW" and "COMPARE"
    NullFacade, // its export answers null
    NoExport,   // loads, but exports no facade function
    Garbage     // not a library at all
};

// Puts the files into the program folder and takes them away again. Each file is a fresh copy (its own
// inode), so two names never share one loaded library.
class PluginFolder
{
public:
    PluginFolder(PluginFile viewDeck, PluginFile matchDeck);
    ~PluginFolder();
    PluginFolder(const PluginFolder&) = delete;
    PluginFolder& operator=(const PluginFolder&) = delete;

    static QString viewDeckPath();
    static QString matchDeckPath();
    // True while the process has the library at the path loaded.
    static bool isLoaded(const QString& path);
    // Why the folder cannot be used (a library of an earlier case in this process still loaded), or empty.
    QString problem() const { return m_problem; }

private:
    void install(PluginFile kind, const QString& path);
    QString m_problem;
};

// A main form in the given mode, initialised like the program's windows.
std::unique_ptr<ContravaMainForm> makeForm(const QString& mode = QStringLiteral("VIEW"));

// Collects the log lines written while it lives (and still passes them on).
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    bool contains(const QString& text) const;
};

} // namespace MainFormTest
