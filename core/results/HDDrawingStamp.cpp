#include "results/HDDrawingStamp.h"

#include <QDateTime>
#include <QFileInfo>

namespace {
const QString kSize = QStringLiteral("size");
const QString kModified = QStringLiteral("modified");
} // namespace

HDDrawingStamp HDDrawingStamp::ofFile(const QString& path)
{
    HDDrawingStamp stamp;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return stamp;
    stamp.m_size = info.size();
    stamp.m_modified = info.lastModified().toUTC().toString(Qt::ISODateWithMs);
    return stamp;
}

HDDrawingStamp HDDrawingStamp::fromElement(const QDomElement& element)
{
    HDDrawingStamp stamp;
    bool ok = false;
    const qint64 size = element.attribute(kSize).toLongLong(&ok);
    const QString modified = element.attribute(kModified);
    if (!ok || size < 0 || modified.isEmpty())
        return stamp;
    stamp.m_size = size;
    stamp.m_modified = modified;
    return stamp;
}

void HDDrawingStamp::writeTo(QDomElement& element) const
{
    if (isNull() || element.isNull())
        return;
    element.setAttribute(kSize, QString::number(m_size));
    element.setAttribute(kModified, m_modified);
}
