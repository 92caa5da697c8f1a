/*
 * Stores which two drawings were compared, with layout, time stamp and size of each, and the scale
 * and offset between them. Writing first gathers these values from the project and the disk into
 * the context, checks the texts and then puts them out; reading fills the same context fields.
 * GProjectFile reads this table ahead of the others and compares its stamps and sizes with the
 * drawings on disk.
 */
#include "results/GProjectInfoTable_11.h"

#include "model/ICadModel.h"
#include "results/GDifferProject.h"
#include "results/GProjectContext.h"
#include "results/GTableCodec.h"

#include <QFileInfo>

using namespace TableCodec;

GProjectInfoTable_11::GProjectInfoTable_11(GProjectContext* context) : GFileTable(1), m_context(context) {}

namespace {

// False when the drawing file is gone.
bool gather(ICadModel* model, QString& file, QString& layout, QString& stamp, qint32& size)
{
    // A null model gives an empty file name and so counts as a missing drawing. Stamp and size are
    // then left as they were.
    file = model ? model->getFileName() : QString();
    layout = model ? model->getLayoutName() : QString();
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists())
        return false;
    stamp = GProjectContext::stamp(info);
    size = qint32(info.size());
    return true;
}

} // namespace

int GProjectInfoTable_11::write(QIODevice* d)
{
    GProjectContext& c = *m_context;
    GDifferProject* p = c.project;
    if (!gather(p->getModel1(), c.file1, c.layout1, c.stamp1, c.size1) ||
        !gather(p->getModel2(), c.file2, c.layout2, c.stamp2, c.size2))
        return TableNoProjectInfo;
    c.scale = p->getScale();
    c.offsetX = p->getOffset().x;
    c.offsetY = p->getOffset().y;
    // All texts are checked before the first byte goes out, so a text that is too long is reported
    // by name and not as a failed write.
    for (const QString* s : {&c.file1, &c.layout1, &c.stamp1, &c.file2, &c.layout2, &c.stamp2}) {
        if (!stringFits(*s)) {
            c.errorDetail = QStringLiteral("project information: %1").arg(s->left(80));
            return TableValueTooLarge;
        }
    }
    // This sequence is the file format: read must name the same fields in the same order, since
    // nothing in the body marks them.
    const bool ok = writeString(d, c.file1) && writeString(d, c.layout1) && writeString(d, c.stamp1) &&
                    writeInt32(d, c.size1) && writeString(d, c.file2) && writeString(d, c.layout2) &&
                    writeString(d, c.stamp2) && writeInt32(d, c.size2) && writeDouble(d, c.scale) &&
                    writeDouble(d, c.offsetX) && writeDouble(d, c.offsetY);
    return ok ? TableOk : TableShortRead;
}

// The body has no count to check, so the length goes unused. The chain stops at the first short
// read; fields read before it stay in the context, and a size not reached becomes 0.
int GProjectInfoTable_11::read(QIODevice* d, int)
{
    GProjectContext& c = *m_context;
    int size1 = 0;
    int size2 = 0;
    const bool ok = readString(d, c.file1) && readString(d, c.layout1) && readString(d, c.stamp1) &&
                    readInt32(d, size1) && readString(d, c.file2) && readString(d, c.layout2) &&
                    readString(d, c.stamp2) && readInt32(d, size2) && readDouble(d, c.scale) &&
                    readDouble(d, c.offsetX) && readDouble(d, c.offsetY);
    c.size1 = size1;
    c.size2 = size2;
    return ok ? TableOk : TableShortRead;
}
