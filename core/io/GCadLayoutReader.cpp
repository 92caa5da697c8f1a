/*
 * Reads a layout in two passes over one open drawing, both feeding the same record converter. The
 * layer pass comes first because the converter notes hidden layers there and applies them when
 * entities later name those layers. Success is reported only after the enumeration and the
 * converter both finish without an error.
 */
#include "io/GCadLayoutReader.h"

#include "io/GCadImportLibrary.h"
#include "io/GCadProtocolExtensions.h"
#include "io/GCadRecordConverter.h"
#include "model/ICadModel.h"

#include <cstring>

namespace {

// Points into the string's own buffer, so the string must outlive the use and stay unchanged;
// read() keeps layout in a named variable for that reason.
const char16_t* utf16(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.utf16());
}

} // namespace

bool GCadLayoutReader::isModelLayout(const QString& name)
{
    return name.isEmpty() || name.compare(QLatin1String("Model"), Qt::CaseInsensitive) == 0;
}

GCadLayoutReader::Result GCadLayoutReader::read(GCadImportLibrary* library, int32_t handle,
                                                const QString& layoutName, ICadModel* model,
                                                ICadLayers* sharedLayers)
{
    Result result;
    library->setImportHatch(1);
    GCadRecordConverter converter(model, sharedLayers);
    WQDXFRecord buffer;
    std::memset(&buffer, 0, sizeof buffer);
    library->layer(handle, &buffer, &GCadRecordConverter::onRecord, &converter);

    const bool modelSpace = isModelLayout(layoutName);
    // Empty names and other spellings such as "MODEL" all reach the library as "Model".
    const QString layout = modelSpace ? QStringLiteral("Model") : layoutName;
    int32_t filter[100];
    for (int32_t i = 0; i < 100; ++i)
        filter[i] = i;

    int32_t count = 0;
    try {
        // Declared inside the try block, so the extensions are released before the handler below
        // runs.
        GCadProtocolExtensions extensions(library);
        // Clears what the layer pass left, so no old field is taken for part of an entity.
        std::memset(&buffer, 0, sizeof buffer);
        count = library->enumerate(handle, 0, &buffer, &GCadRecordConverter::onRecord, &converter,
                                   utf16(layout), modelSpace ? 0 : 100, modelSpace ? nullptr : filter);
    } catch (...) {
        result.skippedRecords = converter.skippedRecords();
        result.error = QStringLiteral("failed inside the CAD importer");
        return result;
    }
    result.skippedRecords = converter.skippedRecords();
    // A negative count is the library's error (unknown layout, safety limit, or the conversion stopped it):
    // the model would hold only part of the layout.
    if (count < 0 || converter.failed()) {
        // The converter's failure is named first, since its callback stops the enumeration and the
        // count may then be only a consequence.
        result.error = converter.failed() ? QStringLiteral("the conversion failed")
                                          : QStringLiteral("error %1 from the CAD importer").arg(count);
        return result;
    }
    if (model)
        model->setLineWeightDisplay(library->lineWeightDisplay(handle) == 1);
    result.ok = true;
    return result;
}
