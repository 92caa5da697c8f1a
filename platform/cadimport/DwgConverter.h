#pragma once

#include <QString>

#include <string>

namespace wqcad {

// DWG drawings go through an outside converter into a private temporary folder, and the DXF it writes is
// read like any other. The converter is a program run with an argument list (never through a shell) and
// a time limit.
//
// Which program: the one set through WQDXFSetDwgConverter, else the environment variable
// CONTRAVA_DWG_CONVERTER, else the setting CadImport/DwgConverter, else dwg2dxf or ODAFileConverter found on
// PATH, else the bundled converter. Time limit: the setting CadImport/DwgConverterTimeout in seconds, 120 by
// default. Memory: the setting CadImport/DwgConverterMemory in MiB of address space (0: no limit), 3072 by
// default; the bundled converter's JavaScript heap is held to a quarter of it. The settings are QSettings of
// organisation "Harlo", application "Contrava", whatever program reads the drawing.
class DwgConverter
{
public:
    struct Config
    {
        QString program; // empty: none available
        int timeoutSeconds = 120;
        int memoryMiB = 3072;
    };

    // Where the settings are read.
    static constexpr const char* kOrganization = "Harlo";
    static constexpr const char* kApplication = "Contrava";

    // The time limit as QProcess takes it: at least 1 s, at most what an int holds (about 24 days).
    static int timeoutMilliseconds(int seconds);
    static bool isDwg(const char* data, size_t size);
    static Config config();
    // What the settings alone give (program empty when none is set), before the override, the environment
    // and the search of PATH.
    static Config fromSettings();
    static void setOverride(const QString& program, int timeoutSeconds);

    // Converts dwgPath into a DXF inside workDir; on success dxfPath names it.
    static bool convert(const QString& dwgPath, const QString& workDir, QString& dxfPath, std::string& error);
};

} // namespace wqcad
