/*
 * Serves the importer's PDF export by reading the layout into a model of its own and exporting
 * that. The drawing handle belongs to the caller and is neither opened nor closed here.
 */
#include "io/GCadPdfWriter.h"

#include "io/GCadImportLibrary.h"
#include "io/GCadLayoutReader.h"
#include "io/GPdfExport.h"
#include "io/GPdfExportContext.h"

#include "model/GCadModel.h"

#include <QString>
#include <QtDebug>

#include <mutex>

void GCadPdfWriter::install()
{
    static std::once_flag once;
    std::call_once(once, [] { WQDXFSetPdfWriter(&GCadPdfWriter::write, nullptr); });
}

int32_t GCadPdfWriter::write(int32_t handle, const WQChar* pdfPath, const WQChar* layoutName, void*)
{
    const QString path = pdfPath ? QString::fromUtf16(pdfPath) : QString();
    // A null name becomes an empty one, which the reader takes as model space.
    const QString layout = layoutName ? QString::fromUtf16(layoutName) : QString();
    if (path.isEmpty())
        return WQ_ERR_ARGUMENT;
    GCadModel model;
    const GCadLayoutReader::Result read =
        GCadLayoutReader::read(GCadImportLibrary::real(), handle, layout, &model, nullptr);
    // Leaves before anything is exported, as the model may hold only part of the layout.
    if (!read.ok) {
        qWarning("PDF export of layout %s to %s failed: %s", qUtf8Printable(layout), qUtf8Printable(path),
                 qUtf8Printable(read.error));
        return WQ_ERR_UNSUPPORTED;
    }
    model.getLayoutName() = layout;
    model.notifyListeners(4); // the normal form every loaded drawing is in
    GPdfExportContext context;
    return exportModelToPdf(&model, context, path) ? WQ_OK : WQ_ERR_UNSUPPORTED;
}
