/*
 * Cuts a picture into a grid of tiles, lays them out and derives copied, grey or turned grids from
 * them. Origins, total size and bounding rectangle are stored, not worked out on demand, so tile
 * sizes changed through tiles() show in them only after updateTileOffsets and then updateBounds.
 * The setTile overloads refresh what they affect, clone and toGray carry the stored values over,
 * and transformed places each tile by its centre.
 */
#include "raster/QMultiImage.h"

#include <QTransform>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// Tiles of size tile that cover length (named apart from the raster helpers' ceilDiv: a unity batch may
// hold both files).
int tilesCovering(int length, int tile)
{
    // Rounds up: 1300 over 500 gives (1300 + 499) / 500 = 3. A tile size of zero or less gives no
    // tiles instead of a division by zero.
    return tile > 0 ? (length + tile - 1) / tile : 0;
}

QImage grayOf32Bit(const QImage& source)
{
    QImage result(source.size(), source.format());
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int g = qGray(in[x]);
            // Alpha becomes 255 whatever it was, so a transparent pixel comes out as the opaque
            // grey of its stored colour bytes.
            out[x] = qRgba(g, g, g, 255);
        }
    }
    return result;
}

// An indexed picture turns grey through its colour table.
QImage grayOfIndexed(const QImage& source)
{
    const QVector<QRgb> table = source.colorTable();
    QRgb grey[256];
    for (int i = 0; i < 256; ++i) {
        // Indices past the end of the colour table turn black, so any byte can be looked up.
        const int g = i < table.size() ? qGray(table[i]) : 0;
        grey[i] = qRgba(g, g, g, 255);
    }
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y) {
        const uchar* in = source.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            out[x] = grey[in[x]];
    }
    return result;
}

QImage grayOf(const QImage& source)
{
    switch (source.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return grayOf32Bit(source);
    case QImage::Format_Indexed8:
        return grayOfIndexed(source);
    default:
        // toGray stores this null picture in the tile, which keeps its place but has no pixels.
        return QImage();
    }
}

} // namespace

QMultiImage::QMultiImage() = default;

QMultiImage::QMultiImage(int rows, int columns) : m_rows(rows), m_columns(columns) {}

QMultiImage::QMultiImage(const QSize& imageSize, const QSize& tileSize)
    : m_imageSize(imageSize), m_tileSize(tileSize),
      m_rows(tilesCovering(imageSize.height(), tileSize.height())),
      m_columns(tilesCovering(imageSize.width(), tileSize.width()))
{
}

QMultiImage::~QMultiImage() = default;

QMultiImage QMultiImage::fromImage(const QImage& image, const QSize& tileSize)
{
    if (image.isNull() || tileSize.isEmpty())
        return QMultiImage();
    QMultiImage result(image.size(), tileSize);
    for (int r = 0; r < result.m_rows; ++r) {
        for (int c = 0; c < result.m_columns; ++c) {
            // The last tiles are cut to the picture: 1300 x 900 in tiles of 500 ends with one at
            // (1000, 500) of 300 x 400. Unclipped, copy() would pad it to full size.
            const QRect cut =
                QRect(QPoint(c * tileSize.width(), r * tileSize.height()), tileSize) & image.rect();
            result.m_tiles[{r, c}] = Tile(cut.x(), cut.y(), image.copy(cut));
        }
    }
    result.updateBounds();
    return result;
}

bool QMultiImage::inGrid(int row, int column) const
{
    return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
}

void QMultiImage::setTile(int row, int column, const QImage& image)
{
    if (!inGrid(row, column))
        return;
    m_tiles[{row, column}] = Tile(0, 0, image);
    // Origins come first: updateBounds reads them for the bounding rectangle, and it overwrites
    // the totals set by updateTileOffsets.
    updateTileOffsets();
    updateBounds();
}

void QMultiImage::setTile(int row, int column, const Tile& tile)
{
    if (!inGrid(row, column))
        return;
    m_tiles[{row, column}] = tile;
    updateBounds();
}

QRect QMultiImage::tileRect(int row, int column) const
{
    if (!inGrid(row, column))
        return QRect();
    const auto it = m_tiles.constFind({row, column});
    if (it == m_tiles.constEnd() || it->image.isNull())
        return QRect();
    return QRect(QPoint(it->originX, it->originY),
                 QPoint(it->originX + it->image.width(), it->originY + it->image.height()));
}

// Origins are running sums: columns 500, 500 and 300 wide start at 0, 500 and 1000, and the last
// sum, 1300, is the total width. Looking up a missing cell with [] adds an empty tile.
void QMultiImage::updateTileOffsets()
{
    // Each row is as tall as its tallest tile, each column as wide as its widest.
    QVector<int> rowOffsets{0}, columnOffsets{0};
    for (int r = 0; r < m_rows; ++r) {
        int tallest = 0;
        for (int c = 0; c < m_columns; ++c)
            tallest = std::max(tallest, m_tiles[{r, c}].image.height());
        rowOffsets.append(rowOffsets.last() + tallest);
    }
    for (int c = 0; c < m_columns; ++c) {
        int widest = 0;
        for (int r = 0; r < m_rows; ++r)
            widest = std::max(widest, m_tiles[{r, c}].image.width());
        columnOffsets.append(columnOffsets.last() + widest);
    }
    m_totalHeight = rowOffsets.last();
    m_totalWidth = columnOffsets.last();
    for (auto it = m_tiles.begin(); it != m_tiles.end(); ++it) {
        // Keys outside the grid can come in through tiles() and would index past the offsets.
        if (it->image.isNull() || !inGrid(it.key().row, it.key().column))
            continue;
        it->originX = columnOffsets[it.key().column];
        it->originY = rowOffsets[it.key().row];
    }
}

// The totals are the largest sum along one row and one column: rows of 100 + 50 and 60 + 80 give a
// width of 150, where updateTileOffsets gives 100 + 80 = 180. The two agree when the tiles line
// up.
void QMultiImage::updateBounds()
{
    int widest = 0, tallest = 0;
    for (int r = 0; r < m_rows; ++r) {
        int sum = 0;
        for (int c = 0; c < m_columns; ++c)
            sum += m_tiles[{r, c}].image.width();
        widest = std::max(widest, sum);
    }
    for (int c = 0; c < m_columns; ++c) {
        int sum = 0;
        for (int r = 0; r < m_rows; ++r)
            sum += m_tiles[{r, c}].image.height();
        tallest = std::max(tallest, sum);
    }
    m_totalWidth = widest;
    m_totalHeight = tallest;
    QRect bounds;
    for (const Tile& tile : qAsConst(m_tiles)) {
        if (tile.image.isNull())
            continue;
        bounds |= QRect(QPoint(tile.originX, tile.originY),
                        QPoint(tile.originX + tile.image.width(), tile.originY + tile.image.height()));
    }
    m_boundingRect = bounds;
}

// Built from rows and columns alone, so imageSize() and tileSize() of a cloned, grey or turned
// picture are -1 x -1.
QMultiImage QMultiImage::frame() const
{
    QMultiImage result(m_rows, m_columns);
    result.m_angle = m_angle;
    result.m_scale = m_scale;
    return result;
}

QMultiImage QMultiImage::clone() const
{
    QMultiImage result = frame();
    for (auto it = m_tiles.constBegin(); it != m_tiles.constEnd(); ++it)
        result.m_tiles.insert(it.key(), Tile(it->originX, it->originY, it->image.copy()));
    result.m_totalWidth = m_totalWidth;
    result.m_totalHeight = m_totalHeight;
    result.m_boundingRect = m_boundingRect;
    return result;
}

QMultiImage QMultiImage::toGray() const
{
    QMultiImage result = frame();
    for (auto it = m_tiles.constBegin(); it != m_tiles.constEnd(); ++it)
        result.m_tiles.insert(it.key(), Tile(it->originX, it->originY, grayOf(it->image)));
    result.m_totalWidth = m_totalWidth;
    result.m_totalHeight = m_totalHeight;
    result.m_boundingRect = m_boundingRect;
    return result;
}

QMultiImage QMultiImage::transformed(double angle, double scale) const
{
    QMultiImage result = frame();
    result.m_angle = m_angle + angle;
    result.m_scale = m_scale * scale;
    const QTransform turn = QTransform().rotate(angle).scale(scale, scale);
    // Tile centres turn about the picture's centre in y-up coordinates, where a clockwise turn on screen
    // is a negative angle.
    const QPointF centre(m_totalWidth / 2.0, -m_totalHeight / 2.0);
    const double theta = -result.m_angle * M_PI / 180.0;
    const double cosT = std::cos(theta), sinT = std::sin(theta);
    for (auto it = m_tiles.constBegin(); it != m_tiles.constEnd(); ++it) {
        if (it->image.isNull())
            continue;
        const QImage image = it->image.transformed(turn, Qt::FastTransformation);
        // Turning enlarges a tile's picture to the box around it, so the tile is placed by its
        // centre, not its corner.
        const QPointF tileCentre(it->originX + it->image.width() / 2.0,
                                 -it->originY - it->image.height() / 2.0);
        const QPointF d = (tileCentre - centre) * result.m_scale;
        const QPointF c = centre + QPointF(d.x() * cosT - d.y() * sinT, d.x() * sinT + d.y() * cosT);
        // Back from centre to corner and to y down. A 100 x 100 tile at (0, 0) of an unturned 200
        // x 100 picture, turned by 90 at scale 1, has d = (-50, 0) and c = (100, 0), so its origin
        // is (50, -50): origins may be negative.
        const int x = qRound(c.x() - image.width() / 2.0);
        const int y = qRound(-c.y() - image.height() / 2.0);
        // The Tile overload keeps this origin; the QImage one would lay the grid out afresh.
        result.setTile(it.key().row, it.key().column, Tile(x, y, image));
    }
    return result;
}

QPointF rotatePoint(const QPointF& point, const QPointF& centre, double angle, double scale)
{
    const double a = angle * M_PI / 180.0;
    const QPointF d = point - centre;
    // With scale 2 and 90 degrees, (10, 0) about (0, 0) goes to (0, 20): counter-clockwise with y
    // up, clockwise on screen with y down.
    return centre + scale * QPointF(d.x() * std::cos(a) - d.y() * std::sin(a),
                                    d.x() * std::sin(a) + d.y() * std::cos(a));
}
