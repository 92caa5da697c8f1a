#pragma once

#include "HarlLibExport.h"

#include <QImage>
#include <QMap>
#include <QPointF>
#include <QRect>

// A large raster picture held as a grid of tiles, each a QImage placed at its pixel origin inside the
// whole picture (y down). Copies share the tile images: a change through one tile's pixel buffer is seen
// by every copy.
class HARLLIB_EXPORT QMultiImage
{
public:
    struct TileKey
    {
        int row = 0;
        int column = 0;
        bool operator<(const TileKey& other) const
        {
            return row != other.row ? row < other.row : column < other.column;
        }
        bool operator==(const TileKey& other) const { return row == other.row && column == other.column; }
    };

    struct Tile
    {
        Tile() = default;
        Tile(int x, int y, const QImage& tileImage) : originX(x), originY(y), image(tileImage) {}
        int originX = 0;
        int originY = 0;
        QImage image;
    };

    using TileMap = QMap<TileKey, Tile>;

    // An empty 0 x 0 grid.
    QMultiImage();
    QMultiImage(int rows, int columns);
    // A grid that covers imageSize with tiles of tileSize.
    QMultiImage(const QSize& imageSize, const QSize& tileSize);
    virtual ~QMultiImage();

    // The picture cut into tiles of tileSize (the last row and column keep what is left); the tiles share
    // nothing with the picture.
    static QMultiImage fromImage(const QImage& image, const QSize& tileSize);

    // Stores the picture at (row, column) and lays every tile out again from the tile sizes.
    void setTile(int row, int column, const QImage& image);
    // Stores the tile with its own origin.
    void setTile(int row, int column, const Tile& tile);
    // The tile's pixels with (x, y) and (x + width, y + height) as inclusive corners; null when the index
    // is outside the grid or the tile has no picture.
    QRect tileRect(int row, int column) const;
    void updateTileOffsets();
    void updateBounds();

    // The same grid with deep copies of the tile pictures.
    QMultiImage clone() const;
    // The same grid in grey.
    QMultiImage toGray() const;
    // Turned by angle degrees (clockwise on screen) and scaled by scale about the picture's centre.
    QMultiImage transformed(double angle, double scale) const;

    TileMap& tiles() { return m_tiles; }
    const TileMap& tiles() const { return m_tiles; }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    QSize imageSize() const { return m_imageSize; }
    QSize tileSize() const { return m_tileSize; }
    double angle() const { return m_angle; }
    double scale() const { return m_scale; }
    int totalWidth() const { return m_totalWidth; }
    int totalHeight() const { return m_totalHeight; }
    QRect boundingRect() const { return m_boundingRect; }

private:
    bool inGrid(int row, int column) const;
    // The grid's frame (rows, columns, angle, scale) without tiles, sizes unset.
    QMultiImage frame() const;

    TileMap m_tiles;
    QSize m_imageSize{-1, -1};
    QSize m_tileSize{-1, -1};
    int m_rows = 0;
    int m_columns = 0;
    double m_angle = 0.0;
    double m_scale = 1.0;
    int m_totalWidth = 0;
    int m_totalHeight = 0;
    QRect m_boundingRect;
};

// centre + scale * R(angle) * (point - centre), R turning counter-clockwise by angle degrees.
HARLLIB_EXPORT QPointF rotatePoint(const QPointF& point, const QPointF& centre, double angle, double scale);
