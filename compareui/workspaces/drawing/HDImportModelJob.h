#pragma once

#include "HarlLibExport.h"
#include "model/GThreadJob.h"
#include "results/HDDrawingStamp.h"

#include <QString>

class GScene;
class ICadLayers;
class ICadModel;

// Reads one drawing into a model on the job thread: DWG and DXF files through the CAD importer, every
// other file as one page of a vector PDF (the layout text is the page index). Writes only into the model
// and the layer list it was given.
class HARLLIB_EXPORT HDImportModelJob : public GThreadJob
{
    Q_OBJECT
public:
    // model and layers are not owned; layers may be null.
    HDImportModelJob(const QString& file, ICadModel* model, const QString& layout, ICadLayers* layers);
    ~HDImportModelJob() override;

    void run() override;
    // Also builds this scene of the drawing once it is read (by state or by entity colour), with its
    // geometry: the window then only draws it. Not owned.
    void prepareScene(GScene* scene, bool byState)
    {
        m_scene = scene;
        m_byState = byState;
    }

    // True when the drawing could not be read (read after the job has finished).
    bool isFailed() const { return m_failed; }
    // Why it could not be read, in the reader's words (empty when it gives none).
    QString errorString() const { return m_error; }
    // The version of the file that was read (taken before the reading, on the job thread).
    HDDrawingStamp drawingStamp() const { return m_stamp; }

    // Where a file goes: the CAD importer for DWG and DXF, the PDF importer for anything else.
    static bool readsAsCad(const QString& file);
    // The PDF page of a layout text: its decimal value, 0 for text that is no number ("Model").
    static int pageIndexOf(const QString& layout);

private:
    bool importCad();
    bool importPdf();

    QString m_file;
    QString m_layout;
    ICadModel* m_model;
    ICadLayers* m_layers;
    bool m_failed = false;
    QString m_error;
    HDDrawingStamp m_stamp;
    GScene* m_scene = nullptr;
    bool m_byState = false;
};
