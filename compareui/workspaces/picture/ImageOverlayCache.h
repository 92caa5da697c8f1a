#pragma once

#include "HarlLibExport.h"

#include <QImage>
#include <QSize>
#include <QTransform>
#include <QVector>

#include <functional>

class QPainter;

// The pictures of an overlay drawn at the window's scale into one window-sized picture, which each paint
// then copies to the screen. The drawing is shared out in row bands over the processor cores, and a paint
// with nothing changed (same content, camera and window) only copies. Scaling a picture of millions of
// pixels smoothly is the costly part of a paint; this keeps it off a single core.
class HARLLIB_EXPORT ImageOverlayCache
{
public:
    // Draws the pictures with the painter it is given, in the coordinates the overlay's painter had; it
    // runs on several threads at once, each with its own painter, so it must only read.
    using DrawFunction = std::function<void(QPainter*)>;

    // Composes the window's picture again unless `content` (the caller's summary of what it draws), the
    // painter's transform, the window size and the pixel ratio are those of the last composition; then
    // draws it over the window with the painter's clip and opacity.
    void draw(QPainter* painter, const QSize& windowSize, const QVector<qint64>& content,
              const DrawFunction& drawPictures);
    // Draws the last composed picture as it is (nothing before the first composition): for a paint while the
    // pictures are being replaced.
    void drawKept(QPainter* painter);
    // Whether the last composed picture is of this content, seen by this painter in this window: what a
    // draw with them would show without composing again.
    bool holds(QPainter* painter, const QSize& windowSize, const QVector<qint64>& content) const;
    // Forgets the picture (its memory too).
    void clear();
    // Whether the last draw composed the picture again.
    bool lastDrawComposed() const { return m_composed; }

    // Row bands of at least minRows rows for at most maxBands threads, as (first row, row count).
    static QVector<QPair<int, int>> bands(int height, int maxBands, int minRows);

private:
    struct Key
    {
        QVector<qint64> content;
        QTransform transform;
        QSize size;
        qreal ratio = 1.0;
        bool operator==(const Key& other) const
        {
            return content == other.content && transform == other.transform && size == other.size &&
                   qFuzzyCompare(ratio, other.ratio);
        }
    };

    static Key keyOf(QPainter* painter, const QSize& windowSize, const QVector<qint64>& content);
    void compose(const Key& key, int renderHints, const DrawFunction& drawPictures);

    QImage m_picture;
    Key m_key;
    bool m_valid = false;
    bool m_composed = false;
};
