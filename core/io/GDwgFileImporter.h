#pragma once

#include "HarlLibExport.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class GCadImportLibrary;
class ICadLayers;
class ICadModel;

// Reads one DWG/DXF drawing through the CAD importer library: lists its layouts, imports one layout into a
// model, or has the library write a layout to PDF. Short-lived: one listing or one import, then destroyed.
// Used by one thread at a time.
class HARLLIB_EXPORT GDwgFileImporter
{
public:
    // No library call yet. library: the calls to make, null for the real library; not owned.
    explicit GDwgFileImporter(const QString& fileName, GCadImportLibrary* library = nullptr);
    // Closes the drawing and releases the library when this object prepared it.
    ~GDwgFileImporter();
    GDwgFileImporter(const GDwgFileImporter&) = delete;
    GDwgFileImporter& operator=(const GDwgFileImporter&) = delete;

    // The workspace's shared layer table (not owned, may be null): new layers take the id of its
    // same-named layer.
    void setLayers(ICadLayers* layers);

    // Appends the layout names in tab order (equal orders by name); false when the drawing cannot be
    // opened or its layouts cannot be read.
    bool getLayoutNames(QStringList& names);
    // Adds the entities of one layout to the model: an empty name or "Model" in any ASCII case means model
    // space. False when the drawing cannot be opened or the enumeration fails; entities added before a
    // failure stay in the model.
    bool importLayout(const QString& layoutName, ICadModel* model);
    // Has the library write one layout to a PDF file; false when that fails.
    bool exportPdf(const QString& layoutName, const QString& pdfPath);

    // Records of the last import skipped because their counts or pointers did not hold together.
    int skippedRecords() const { return m_skippedRecords; }
    // Why the drawing could not be opened or the last import failed, as the library says it; empty when
    // nothing failed.
    QString errorString() const { return m_error; }

private:
    struct LayoutEntry
    {
        int32_t order;
        QString name;
    };

    bool open();
    static int32_t onLayout(const char16_t* name, int32_t order, void* userData);

    QString m_fileName;
    GCadImportLibrary* m_library;
    bool m_kitInitialised = false;
    int32_t m_handle = 0;
    bool m_opened = false;
    ICadLayers* m_layers = nullptr;
    std::vector<LayoutEntry> m_layouts;
    int m_skippedRecords = 0;
    QString m_error;
};
