#pragma once

#include "HarlLibExport.h"
#include "shx/GShxStroke.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class GShxFont;
class GShxFontSet;

// Draws the SHAPE entities of drawings: finds the named shape in the shape files a drawing's style table
// lists, looked for beside the drawing and then in the font folder, and hands out its strokes. A shape that
// cannot be found is drawn as its name in the set's text font instead, and the log says why, so that the
// entity still reaches the comparison. Thread-safe: the fonts it loads are used under its lock.
class HARLLIB_EXPORT GShxShapeSource
{
public:
    explicit GShxShapeSource(const QString& fontFolder);
    ~GShxShapeSource();
    GShxShapeSource(const GShxShapeSource&) = delete;
    GShxShapeSource& operator=(const GShxShapeSource&) = delete;

    enum Outcome
    {
        Drawn,       // from its shape file
        DrawnAsName, // the stand-in: its name in the text font
        NotDrawn     // neither: no file has it and there is no text font
    };

    // The strokes of the shape (shape units) and the shape units per unit of the entity's size.
    // fallback: the set that draws the stand-in; may be null.
    Outcome draw(const QString& shapeName, const QStringList& shapeFiles, const QString& drawingPath,
                 GShxFontSet* fallback, GShxStrokeList& out, double& unitsPerSize);

    // The path of a shape file named in a drawing: only its file name counts (".shx" added when it has no
    // suffix), matched without regard to case in the drawing's folder, then in the font folder. Empty
    // when it is in neither.
    QString findFile(const QString& fileName, const QString& drawingPath) const;

private:
    GShxFont* font(const QString& path);

    QString m_fontFolder;
    QMutex m_lock;
    std::map<QString, std::unique_ptr<GShxFont>> m_fonts; // by path; null: not readable
};
