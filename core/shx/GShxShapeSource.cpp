#include "shx/GShxShapeSource.h"

#include "shx/DrawLineFunc.h"
#include "shx/GShxFont.h"
#include "shx/GShxFontCache.h"
#include "shx/GShxFontSet.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

namespace {

// The set's text height that draws capitals one unit high.
constexpr double kCapitalsPerHeight = 0.75;

// Collects the segments of a text as strokes: a pen move wherever a segment does not go on from the last.
class StrokeSink : public DrawLineFunc
{
public:
    explicit StrokeSink(GShxStrokeList& out) : m_out(out) {}
    void drawLine(double x1, double y1, double x2, double y2) override
    {
        if (m_out.empty() || m_out.back().x != x1 || m_out.back().y != y1)
            m_out.emplace_back(x1, y1, 0.0, false);
        m_out.emplace_back(x2, y2, 0.0, true);
    }

private:
    GShxStrokeList& m_out;
};

// The file name part of a name from a drawing, which may carry a Windows or a Unix folder.
QString baseName(const QString& name)
{
    const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    QString base = name.mid(slash + 1).trimmed();
    if (!base.isEmpty() && QFileInfo(base).suffix().isEmpty())
        base += QLatin1String(".shx");
    return base;
}

QString findInFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return QString();
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    // Drawings made on Windows name their files in any case.
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

} // namespace

GShxShapeSource::GShxShapeSource(const QString& fontFolder) : m_fontFolder(fontFolder) {}

GShxShapeSource::~GShxShapeSource() = default;

QString GShxShapeSource::findFile(const QString& fileName, const QString& drawingPath) const
{
    const QString name = baseName(fileName);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    const QString besideDrawing =
        drawingPath.isEmpty() ? QString() : findInFolder(QFileInfo(drawingPath).absolutePath(), name);
    return besideDrawing.isEmpty() ? findInFolder(m_fontFolder, name) : besideDrawing;
}

GShxFont* GShxShapeSource::font(const QString& path)
{
    auto it = m_fonts.find(path);
    if (it == m_fonts.end()) {
        auto f = std::make_unique<GShxFont>(path);
        if (!f->load()) {
            qWarning("Shape file %s cannot be read", qUtf8Printable(path));
            f.reset();
        }
        it = m_fonts.emplace(path, std::move(f)).first;
    }
    return it->second.get();
}

GShxShapeSource::Outcome GShxShapeSource::draw(const QString& shapeName, const QStringList& shapeFiles,
                                               const QString& drawingPath, GShxFontSet* fallback,
                                               GShxStrokeList& out, double& unitsPerSize)
{
    out.clear();
    const QByteArray name = GShxFontCache::toAnsiText(shapeName);
    QStringList missing;
    {
        QMutexLocker lock(&m_lock);
        for (const QString& file : shapeFiles) {
            const QString path = findFile(file, drawingPath);
            GShxFont* f = path.isEmpty() ? nullptr : font(path);
            if (!f) {
                if (path.isEmpty())
                    missing << file;
                continue;
            }
            const uint16_t code = name.isEmpty() ? 0 : f->findShapeByName(name);
            if (code == 0)
                continue;
            f->resetPen();
            double x = 0.0, y = 0.0, scale = 1.0;
            if (f->drawShape(code, x, y, scale, false, out)) {
                // A font's shapes are as high as its capitals; other shape files draw at one unit per size.
                unitsPerSize = f->above() > 0 ? f->above() : 1.0;
                return Drawn;
            }
            out.clear();
        }
    }
    const QString why = shapeFiles.isEmpty() ? QStringLiteral("the drawing lists no shape file")
                        : missing.isEmpty()
                            ? QStringLiteral("no shape file of the drawing has it")
                            : QStringLiteral("shape file %1 was found neither beside the drawing nor in %2")
                                  .arg(missing.join(QLatin1String(", ")), m_fontFolder);
    if (!fallback || !fallback->hasTextFont()) {
        qWarning("Shape %s is not drawn: %s", qUtf8Printable(shapeName), qUtf8Printable(why));
        return NotDrawn;
    }
    qWarning("Shape %s is drawn as its name in txt.shx: %s", qUtf8Printable(shapeName), qUtf8Printable(why));
    StrokeSink sink(out);
    // As text entities do: capitals as high as the size.
    fallback->drawText(shapeName, &sink, nullptr, nullptr, kCapitalsPerHeight, 1.0);
    unitsPerSize = 1.0;
    return out.empty() ? NotDrawn : DrawnAsName;
}
