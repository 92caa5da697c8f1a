#pragma once

#include "HarlLibExport.h"
#include "results/GProjectContext.h"

#include <QString>
#include <memory>

class GTableFile;
class GDifferProject;

// One save or one load of a comparison project file (".hdif").
class HARLLIB_EXPORT GProjectFile
{
public:
    explicit GProjectFile(const QString& path);
    ~GProjectFile();
    GProjectFile(const GProjectFile&) = delete;
    GProjectFile& operator=(const GProjectFile&) = delete;

    // Writes the whole file or, on failure, leaves the one there untouched.
    int save(GDifferProject* project);
    // Opens the file, tests magic and version and reads the project information.
    int open();
    // Reads layers, entities and difference items into the context. On failure the loaded
    // material is emptied: no half-filled model is handed on.
    int load();
    // 0 when both drawings are on disk as recorded; 1-6 name the first difference.
    int checkFiles() const;

    GProjectContext& context() { return m_context; }
    // A sentence for the user about a code of save, open or load.
    QString errorText(int code) const;

private:
    int registerTables();
    void discardLoaded();

    QString m_path;
    std::unique_ptr<GTableFile> m_file;
    GProjectContext m_context;
};
