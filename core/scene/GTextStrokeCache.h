#pragma once

#include "HarlLibExport.h"
#include "geometry/Point2d.h"

#include <QLineF>
#include <QMutex>
#include <QString>
#include <QTransform>
#include <QVector>

#include <list>
#include <unordered_map>

class GShxFontSet;
class ICadEdo;

// The SHX strokes of the texts of one drawing, made when a text is drawn large enough to read and kept for
// the next frames while there is room: held once per text, whichever views draw it, and never for all the
// texts of a large drawing at once. When more than the limit is held, the texts drawn longest ago are let go
// first. A text that changed since its strokes were made (its characters, place, turn, height or clip) gets
// them anew. Any thread.
class HARLLIB_EXPORT GTextStrokeCache
{
public:
    // Strokes held at most: 32 MB, the texts of a few full views at the smallest readable size.
    static constexpr int kMaxStrokes = 1 << 20;

    explicit GTextStrokeCache(int maxStrokes = kMaxStrokes);
    GTextStrokeCache(const GTextStrokeCache&) = delete;
    GTextStrokeCache& operator=(const GTextStrokeCache&) = delete;
    ~GTextStrokeCache();

    // Appends the text's strokes in painter coordinates (x, -y), cut at its clip (EdoLines); nothing without
    // the SHX font set.
    void appendStrokes(ICadEdo* text, QVector<QLineF>& out);
    // The text's strokes made anew, as appendStrokes hands them out, without keeping them.
    static QVector<QLineF> strokesOf(ICadEdo* text);

    int heldTexts() const;
    int heldStrokes() const;

private:
    // What a text's strokes are made from.
    struct Source
    {
        QString text;
        HarlDiffer::Point2d align;
        double angle = 0.0;
        double height = 0.0;
        QTransform frame;
        int clipLoops = 0;
        const GShxFontSet* fonts = nullptr;

        bool operator==(const Source& other) const;
    };
    struct Entry
    {
        Source source;
        QVector<QLineF> strokes;
        std::list<const ICadEdo*>::iterator use;
    };

    static Source sourceOf(ICadEdo* text);
    void letGoOfOldest();

    const int m_maxStrokes;
    mutable QMutex m_mutex;
    std::unordered_map<const ICadEdo*, Entry> m_entries;
    // Most recently drawn first.
    std::list<const ICadEdo*> m_uses;
    int m_held = 0;
};
