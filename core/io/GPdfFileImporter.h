#pragma once

#include "HarlLibExport.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class GPdfIngestLibrary;
class ICadLayers;
class ICadModel;

// Reads one page of a vector PDF into a drawing model through the PDF reader library: strokes become
// lines and arcs, fills hatches, text runs texts. Short-lived: one page import, then destroyed. Used by
// one thread at a time.
class HARLLIB_EXPORT GPdfFileImporter
{
public:
    // No library call yet. library: the calls to make, null for the real library; not owned.
    explicit GPdfFileImporter(const QString& path, GPdfIngestLibrary* library = nullptr);
    ~GPdfFileImporter();
    GPdfFileImporter(const GPdfFileImporter&) = delete;
    GPdfFileImporter& operator=(const GPdfFileImporter&) = delete;

    // The workspace's shared layer table (not owned, may be null): new layers take the id of its
    // same-named layer.
    void setLayers(ICadLayers* layers);
    void setImportFill(int32_t importFill) { m_importFill = importFill; }
    void setTextMode(int32_t textMode) { m_textMode = textMode; }

    // Adds the entities of one page (index from 0) to the model. False, with nothing added, when the
    // document cannot be opened or the page cannot be loaded.
    bool importPage(int32_t pageIndex, ICadModel* model);

    bool openDocument();
    void closeDocument();
    int32_t getPageCount();
    bool loadPage(int32_t pageIndex);
    bool unloadPage();
    int32_t getLayerCount();
    int32_t getEntityCount();
    QString getLayerName(int32_t index);

    // The factor from page units to drawing units of the last loaded page.
    double scale() const { return m_scale; }

    // The scale factor of a page CAD information string ("ScaleFactor=...;LineWidthScale=..."): true with
    // a finite factor > 0 whose inverse is finite, read in the C locale.
    static bool parseScaleFactor(const QByteArray& info, double* factor);

private:
    void readScaleFactor();

    GPdfIngestLibrary* m_library;
    int32_t m_importFill = 1;
    int32_t m_textMode = 2;
    QString m_path;
    int32_t m_document = 0;
    int32_t m_page = 0;
    int32_t m_pageIndex = -1;
    double m_scale = 1.0;
    ICadLayers* m_layers = nullptr;
};
