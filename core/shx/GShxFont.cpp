/*
 * Loads the index of an SHX font and turns a shape's byte codes into strokes. load() picks a
 * loader by the signature text, and that loader fills the index that findShape() searches. Drawing
 * goes from drawCharScaled() through drawChar() and drawShape() to runShape(), which rereads the
 * definition from the file and runs an Interpreter on it; a subshape command enters runShape()
 * again. Nested runs share the pen, skip flag and position stack through the font, so resetPen()
 * has to come before an independent shape; drawChar() calls it itself.
 */
#include "shx/GShxFont.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// The format's own value of pi: arcs land where the fonts' authors expected them.
constexpr double kPi = 3.14159265;
// Longest name in bytes, without its zero; nameEnd() therefore looks at up to 130 bytes.
constexpr int kMaxName = 129;
constexpr int kHeaderSize = 129;

// Low byte first: 34 12 (hex) reads as 0x1234. There is no bounds check, so callers compare
// positions with the data size beforehand.
uint16_t u16(const QByteArray& b, qint64 at)
{
    return uint16_t(uint8_t(b[int(at)]) | (uint8_t(b[int(at + 1)]) << 8));
}

uint32_t u32(const QByteArray& b, qint64 at)
{
    return uint32_t(u16(b, at)) | (uint32_t(u16(b, at + 2)) << 16);
}

// Position of the zero byte that ends a definition's name, or -1 when the name is not terminated in time.
int nameEnd(const char* bytes, int length)
{
    const int limit = std::min(length, kMaxName + 1);
    for (int i = 0; i < limit; ++i) {
        if (bytes[i] == 0)
            return i;
    }
    return -1;
}

// Used for both the sort in the loaders and the binary search in findShape(); the two must agree
// on the order.
bool byCode(const GShxShape& a, const GShxShape& b)
{
    return a.code < b.code;
}

// Step of a vector byte for direction d, in units of its length.
const double kDirections[16][2] = {{1, 0},  {1, 0.5},  {1, 1},  {0.5, 1},   {0, 1},   {-0.5, 1},
                                   {-1, 1}, {-1, 0.5}, {-1, 0}, {-1, -0.5}, {-1, -1}, {-0.5, -1},
                                   {0, -1}, {0.5, -1}, {1, -1}, {1, -0.5}};

} // namespace

// Runs the byte codes of one shape definition. Every operand read is bounds-checked: a definition that
// ends inside a command is damaged.
class GShxFont::Interpreter
{
public:
    // x, y and scale are held by reference and change while the shape runs; runShape() passes its
    // own copies, so a damaged shape does not disturb its caller.
    Interpreter(GShxFont& font, const std::vector<uint8_t>& bytes, int start, double& x, double& y,
                double& scale, bool vertical, GShxStrokeList& out, std::vector<uint16_t>& active)
        : m_font(font), m_bytes(bytes), m_i(start), m_x(x), m_y(y), m_scale(scale), m_vertical(vertical),
          m_out(out), m_active(active)
    {
    }

    // False for a damaged definition.
    bool run()
    {
        // The start position is recorded before any command, so the first segment has a point to
        // begin from.
        point(0.0);
        while (m_i < int(m_bytes.size())) {
            const uint8_t b = m_bytes[size_t(m_i++)];
            // A zero byte ends the shape; reaching the end of the bytes between two commands is
            // accepted as well.
            if (b == 0)
                break;
            // Latched per command, because a subshape run inside this command changes the font's
            // flag while the command is still being handled.
            m_skipping = m_font.m_skipNext;
            // Bytes from 0x10 up are vectors, which keeps the index into the 16-entry table in
            // range.
            const bool ok = b >= 0x10 ? vector(b) : (this->*kCommands[b])();
            if (!ok)
                return false;
            // Command 14 has just set the flag for its successor, so it must survive this pass;
            // after any other command it is used up.
            if (b != 14)
                m_font.m_skipNext = false;
        }
        return true;
    }

private:
    using Handler = bool (Interpreter::*)();
    static const Handler kCommands[16];

    // Leaves v untouched at the end of the bytes; handlers pass the false on, and run() reports
    // the shape as damaged.
    bool u8(uint8_t& v)
    {
        if (m_i >= int(m_bytes.size()))
            return false;
        v = m_bytes[size_t(m_i++)];
        return true;
    }
    bool s8(int& v)
    {
        uint8_t b = 0;
        if (!u8(b))
            return false;
        // Two's complement: 0xFF becomes -1 and 0x80 becomes -128.
        v = int(int8_t(b));
        return true;
    }
    // The bulge and the pen state describe the segment that arrives at this point, not the one
    // that leaves it.
    void point(double bulge) { m_out.emplace_back(m_x, m_y, bulge, m_font.m_penDown); }
    void move(double dx, double dy, double bulge)
    {
        m_x += dx * m_scale;
        m_y += dy * m_scale;
        point(bulge);
    }

    // The high four bits are the length and the low four the direction: 0x21 has length 2 in
    // direction 1, (1, 0.5), and moves by (2, 1) before scaling.
    bool vector(uint8_t b)
    {
        const double length = b >> 4;
        const double* d = kDirections[b & 0x0F];
        if (!m_skipping)
            move(d[0] * length, d[1] * length, 0.0);
        return true;
    }
    bool end() { return true; }
    bool penDown()
    {
        if (!m_skipping)
            m_font.m_penDown = true;
        return true;
    }
    bool penUp()
    {
        if (!m_skipping)
            m_font.m_penDown = false;
        return true;
    }
    bool divide()
    {
        // The operand is read even when the command is skipped; otherwise it would be taken for
        // the next command.
        uint8_t n = 0;
        if (!u8(n))
            return false;
        // A zero divisor leaves the scale as it is.
        if (!m_skipping && n != 0)
            m_scale /= n;
        return true;
    }
    bool multiply()
    {
        uint8_t n = 0;
        if (!u8(n))
            return false;
        if (!m_skipping)
            m_scale *= n;
        return true;
    }
    // A damaged shape may push more than the four positions or pop an empty stack: both are ignored.
    bool push()
    {
        // Only the position is saved, not the pen or the scale. The stack belongs to the font, so
        // a subshape can pop what its parent pushed.
        if (!m_skipping && m_font.m_stackDepth < int(m_font.m_stack.size()))
            m_font.m_stack[size_t(m_font.m_stackDepth++)] = HarlDiffer::Point2d(m_x, m_y);
        return true;
    }
    bool pop()
    {
        if (!m_skipping && m_font.m_stackDepth > 0) {
            const HarlDiffer::Point2d p = m_font.m_stack[size_t(--m_font.m_stackDepth)];
            m_x = p.x;
            m_y = p.y;
        }
        return true;
    }
    bool subshape()
    {
        uint8_t hi = 0, lo = 0;
        if (!u8(hi))
            return false;
        // Wide codes are stored high byte first, unlike the numbers in the index: 01 41 (hex) is
        // shape 0x0141.
        uint16_t code = hi;
        if (m_font.subshapeCodeIsWide()) {
            if (!u8(lo))
                return false;
            code = uint16_t((hi << 8) | lo);
        }
        if (m_skipping)
            return true;
        // A missing subshape is passed over and only a damaged one stops the parent. Position and
        // scale go by reference, so the parent continues from where the subshape ended and with
        // the scale it left.
        return m_font.runShape(code, m_x, m_y, m_scale, m_vertical, m_out, m_active) != Run::Damaged;
    }
    bool offset()
    {
        int dx = 0, dy = 0;
        if (!s8(dx) || !s8(dy))
            return false;
        if (!m_skipping)
            move(dx, dy, 0.0);
        return true;
    }
    bool offsets()
    {
        // Pairs run until (0, 0). A skipped command still has to walk through them to find where
        // the next command starts.
        for (;;) {
            int dx = 0, dy = 0;
            if (!s8(dx) || !s8(dy))
                return false;
            if (dx == 0 && dy == 0)
                return true;
            if (!m_skipping)
                move(dx, dy, 0.0);
        }
    }
    // The second byte holds the direction in bit 7 (set for clockwise), the start octant in bits 4
    // to 6 and the number of octants in the low four bits. With radius 10, byte 0x02 and the pen
    // at (10, 0), the centre is (0, 0), the arc ends at (0, 10) and the bulge is tan(2 pi / 16),
    // about 0.414.
    bool octantArc()
    {
        uint8_t r = 0, o = 0;
        if (!u8(r) || !u8(o))
            return false;
        if (m_skipping)
            return true;
        const bool cw = o & 0x80;
        const int s = (o & 0x7F) >> 4;
        const int c = o & 0x0F;
        const double radius = r * m_scale;
        // The pen already stands on the circle at the start octant's angle, so the centre lies one
        // radius back along that angle.
        const double cx = m_x - radius * std::cos(s * kPi / 4);
        const double cy = m_y - radius * std::sin(s * kPi / 4);
        if (c > 0) {
            const int e = cw ? s - c : s + c;
            m_x = cx + radius * std::cos(e * kPi / 4);
            m_y = cy + radius * std::sin(e * kPi / 4);
            // A bulge is the tangent of a quarter of the swept angle; c octants sweep c pi / 4,
            // hence the 16.
            point(cw ? -std::tan(c * kPi / 16) : std::tan(c * kPi / 16));
            return true;
        }
        // No octants means a full circle. One arc that ends where it starts has no chord to carry
        // a bulge, so two half circles are drawn through the opposite point.
        const double startX = m_x, startY = m_y;
        const int opposite = cw ? s - 4 : s + 4;
        m_x = cx + radius * std::cos(opposite * kPi / 4);
        m_y = cy + radius * std::sin(opposite * kPi / 4);
        point(cw ? 1.0 : -1.0);
        // The saved start is put back instead of being computed again, so no rounding error builds
        // up in the pen position.
        m_x = startX;
        m_y = startY;
        point(cw ? 1.0 : -1.0);
        return true;
    }
    // Like octantArc(), but the arc may start and end inside an octant. The first two bytes give
    // these offsets in 1/256 of 45 degrees, and the radius takes two bytes, high byte first: 1 and
    // 4 make 260.
    bool fractionalArc()
    {
        uint8_t so = 0, eo = 0, rh = 0, rl = 0, o = 0;
        if (!u8(so) || !u8(eo) || !u8(rh) || !u8(rl) || !u8(o))
            return false;
        if (m_skipping)
            return true;
        const bool cw = o & 0x80;
        const int s = (o & 0x7F) >> 4;
        int c = o & 0x0F;
        if (c == 0)
            c = 8;
        const double radius = (rh * 256 + rl) * m_scale;
        // Offsets are rounded up to whole degrees: 128 is 22.5 and becomes 23, 64 is 11.25 and
        // becomes 12.
        const double a0 = std::ceil(so * 45.0 / 256.0);
        double a1 = std::ceil(eo * 45.0 / 256.0);
        // Only an end offset of zero gets here, as any other rounds up to at least 1; it stands
        // for the whole last octant.
        if (a1 < 0.9)
            a1 = 45.0;
        // The last octant counts only up to the end offset. Two octants from octant 0 with offsets
        // 128 and 64 run counterclockwise from 23 to 45 + 12 = 57 degrees.
        const double sweep = 45.0 * (c - 1) + a1;
        const double start = (cw ? 45.0 * s - a0 : 45.0 * s + a0) * kPi / 180.0;
        const double stop = (cw ? 45.0 * s - sweep : 45.0 * s + sweep) * kPi / 180.0;
        // The move is the difference of two points on the same circle, so the centre cancels out
        // and is never needed.
        m_x += radius * (std::cos(stop) - std::cos(start));
        m_y += radius * (std::sin(stop) - std::sin(start));
        // Clockwise arcs have stop below start, which gives the bulge its negative sign.
        point(std::tan((stop - start) / 4.0));
        return true;
    }
    bool bulgeArc()
    {
        int dx = 0, dy = 0, h = 0;
        if (!s8(dx) || !s8(dy) || !s8(h))
            return false;
        // A bulge byte of 127 gives 1, a half circle, and 0 a straight line. It is a ratio, so the
        // scale does not apply to it.
        if (!m_skipping)
            move(dx, dy, h / 127.0);
        return true;
    }
    bool bulgeArcs()
    {
        for (;;) {
            int dx = 0, dy = 0, h = 0;
            if (!s8(dx) || !s8(dy))
                return false;
            // The closing (0, 0) pair has no bulge byte, so it must be recognised before a third
            // byte is read.
            if (dx == 0 && dy == 0)
                return true;
            if (!s8(h))
                return false;
            if (!m_skipping)
                move(dx, dy, h / 127.0);
        }
    }
    bool verticalOnly()
    {
        // In horizontal text the next command has its operands read but no effect; in vertical
        // text it runs normally.
        m_font.m_skipNext = !m_vertical;
        return true;
    }
    bool ignored() { return true; }

    GShxFont& m_font;
    const std::vector<uint8_t>& m_bytes;
    // Next unread byte; equal to the size once all are used.
    int m_i;
    double& m_x;
    double& m_y;
    double& m_scale;
    bool m_vertical;
    GShxStrokeList& m_out;
    // Codes of the shapes now running, outermost first; runShape() uses it to stop recursion.
    std::vector<uint16_t>& m_active;
    bool m_skipping = false;
};

// The position in the table is the command byte, so the order must not change.
const GShxFont::Interpreter::Handler GShxFont::Interpreter::kCommands[16] = {
    &Interpreter::end,      &Interpreter::penDown,   &Interpreter::penUp,        &Interpreter::divide,
    &Interpreter::multiply, &Interpreter::push,      &Interpreter::pop,          &Interpreter::subshape,
    &Interpreter::offset,   &Interpreter::offsets,   &Interpreter::octantArc,    &Interpreter::fractionalArc,
    &Interpreter::bulgeArc, &Interpreter::bulgeArcs, &Interpreter::verticalOnly, &Interpreter::ignored};

GShxFont::GShxFont(const QString& path) : m_path(path)
{
    // 0xFF marks a code without a shape; std::array would otherwise start with undefined values.
    m_codeIndex.fill(0xFF);
}

GShxFont::~GShxFont() = default;

bool GShxFont::load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(kHeaderSize);
    struct Kind
    {
        const char* text;
        int kind;
    };
    static const Kind kKinds[] = {{"AutoCAD-86 shapes 1.1", ShapeFont},
                                  {"AutoCAD-86 shapes 1.0", ShapeFont},
                                  {"AutoCAD-86 bigfont 1.0", BigFont},
                                  {"AutoCAD-86 unifont 1.0", UnicodeFont}};
    int kind = -1;
    for (const Kind& k : kKinds) {
        if (header.startsWith(k.text)) {
            kind = k.kind;
            break;
        }
    }
    if (kind < 0)
        return false;

    // The whole file is read once for the index (bounded by its real size, never by a count inside it)
    // and released again: only the index stays.
    if (!file.seek(0))
        return false;
    const QByteArray data = file.readAll();
    // A short read would leave the loaders checking positions against incomplete data.
    if (data.size() != file.size())
        return false;
    m_kind = kind;
    m_shapes.clear();
    m_ranges.clear();
    m_codeIndex.fill(0xFF);
    bool ok = false;
    if (kind == ShapeFont)
        ok = loadShapeFont(data);
    else if (kind == BigFont)
        ok = loadBigFont(data);
    else
        ok = loadUnicodeFont(data);
    // A loader can fail with part of the index filled; clearing it makes findShape() return -1 for
    // every code.
    if (!ok) {
        m_shapes.clear();
        m_ranges.clear();
        m_codeIndex.fill(0xFF);
        return false;
    }
    m_loaded = true;
    return true;
}

// The count is at byte 28, followed by four-byte records of code and length, then the definitions
// without gaps in the same order.
bool GShxFont::loadShapeFont(const QByteArray& data)
{
    const qint64 size = data.size();
    if (size < 30)
        return false;
    const qint64 n = u16(data, 28);
    if (n == 0 || 30 + 4 * n > size)
        return false;
    m_shapes.reserve(size_t(n));
    // Offsets are not stored but summed from the lengths: with 3 records the definitions start at
    // 42, and lengths 10 and 20 put the next two at 52 and 72.
    qint64 offset = 30 + 4 * n;
    for (qint64 i = 0; i < n; ++i) {
        GShxShape s;
        s.code = u16(data, 30 + 4 * i);
        s.length = u16(data, 32 + 4 * i);
        s.offset = int32_t(offset);
        offset += s.length;
        if (offset > size)
            return false;
        // Slots are single bytes and 0xFF is taken, so only positions up to 254 can be entered.
        // When a code occurs twice, the later record wins.
        if (s.code >= 1 && s.code <= 255 && i < 0xFF)
            m_codeIndex[size_t(s.code - 1)] = uint8_t(i);
        m_shapes.push_back(s);
    }
    m_shapeCount = uint16_t(n);
    // A shape file compiled without font information (symbols, line type shapes) starts with a shape.
    if (m_shapes.front().code != 0)
        return true;
    const QByteArray rest = infoTail(data, m_shapes.front(), 3);
    if (rest.isNull())
        return false;
    m_above = uint8_t(rest[0]);
    m_below = uint8_t(rest[1]);
    m_modes = uint8_t(rest[2]);
    return true;
}

// Lead byte ranges of four bytes each start at 31, and the index follows them with eight-byte
// records: code, length and a 32-bit offset.
bool GShxFont::loadBigFont(const QByteArray& data)
{
    const qint64 size = data.size();
    if (size < 31)
        return false;
    const qint64 count = u16(data, 27);
    const qint64 ranges = u16(data, 29);
    const qint64 indexStart = 31 + 4 * ranges;
    // Also covers the range table, which lies before the first record, so the loop below needs no
    // checks.
    if (count == 0 || indexStart + 8 > size)
        return false;
    m_rangeCount = uint16_t(ranges);
    for (qint64 i = 0; i < ranges; ++i)
        m_ranges.emplace_back(u16(data, 31 + 4 * i), u16(data, 33 + 4 * i));
    // The first definition marks the end of the index: no record reaches past it.
    const qint64 indexEnd = u32(data, indexStart + 4);
    if (indexEnd < indexStart + 8 || indexEnd > size)
        return false;
    // The smaller of the stated count and what fits: with 2 ranges the index starts at 39, and a
    // first definition at 439 leaves room for 50 records.
    const qint64 records = std::min(count, (indexEnd - indexStart) / 8);
    m_shapes.reserve(size_t(records));
    for (qint64 i = 0; i < records; ++i) {
        const qint64 at = indexStart + 8 * i;
        GShxShape s;
        s.code = u16(data, at);
        s.length = u16(data, at + 2);
        const qint64 offset = u32(data, at + 4);
        // Code 0 is kept only for the font information in the first record. Others are dropped
        // before their offsets are checked, so they cannot make the load fail.
        if (i > 0 && s.code == 0)
            continue;
        if (offset + s.length > size)
            return false;
        s.offset = int32_t(offset);
        m_shapes.push_back(s);
    }
    m_shapeCount = uint16_t(m_shapes.size());
    // This reference is valid only until the sort below, which may move another record to the
    // front.
    const GShxShape& info = m_shapes.front();
    const char* bytes = data.constData() + info.offset;
    const int zero = nameEnd(bytes, info.length);
    if (zero < 0)
        return false;
    m_fontName = QByteArray(bytes, zero);
    // Exactly five bytes after the name's zero mark an extended font: with a 4-byte name that is
    // length 10, while an ordinary font needs at least 8. The above and below values are not set
    // here.
    if (info.length == zero + 6) {
        m_extended = true;
        m_extendedHeight = uint8_t(bytes[zero + 1]);
        m_modes = uint8_t(bytes[zero + 3]);
        m_extendedWidth = uint8_t(bytes[zero + 4]);
    } else {
        if (info.length < zero + 4)
            return false;
        m_above = uint8_t(bytes[zero + 1]);
        m_below = uint8_t(bytes[zero + 2]);
        m_modes = uint8_t(bytes[zero + 3]);
    }
    std::stable_sort(m_shapes.begin(), m_shapes.end(), byCode);
    return true;
}

// There is no separate index: each record's code and length stand directly before its definition,
// so the loader walks from one record to the next.
bool GShxFont::loadUnicodeFont(const QByteArray& data)
{
    const qint64 size = data.size();
    if (size < 31)
        return false;
    const qint64 n = u16(data, 25);
    GShxShape info;
    info.code = u16(data, 27);
    info.length = u16(data, 29);
    info.offset = 31;
    // Every further record takes at least its four header bytes.
    if (n == 0 || 31 + info.length + 4 * (n - 1) > size)
        return false;
    m_shapes.reserve(size_t(n));
    m_shapes.push_back(info);
    qint64 at = 31 + info.length;
    for (qint64 i = 1; i < n; ++i) {
        if (at + 4 > size)
            return false;
        GShxShape s;
        s.code = u16(data, at);
        s.length = u16(data, at + 2);
        // Points behind the four header bytes, straight at the name.
        s.offset = int32_t(at + 4);
        at += 4 + s.length;
        if (at > size)
            return false;
        m_shapes.push_back(s);
    }
    m_shapeCount = uint16_t(n);
    const QByteArray rest = infoTail(data, info, 5);
    if (rest.isNull())
        return false;
    m_above = uint8_t(rest[0]);
    m_below = uint8_t(rest[1]);
    m_modes = uint8_t(rest[2]);
    m_encoding = uint8_t(rest[3]);
    m_type = uint8_t(rest[4]);
    // findShape() searches by halving and needs this order; the stable sort keeps records with
    // equal codes in file order.
    std::stable_sort(m_shapes.begin(), m_shapes.end(), byCode);
    return true;
}

QByteArray GShxFont::infoTail(const QByteArray& data, const GShxShape& info, int needed)
{
    const char* bytes = data.constData() + info.offset;
    const int zero = nameEnd(bytes, info.length);
    // Room is needed for the name, its zero and the wanted bytes; a longer definition is accepted.
    if (zero < 0 || info.length < zero + 1 + needed)
        return QByteArray();
    m_fontName = QByteArray(bytes, zero);
    return QByteArray(bytes + zero + 1, needed);
}

int32_t GShxFont::findShape(uint16_t code) const
{
    if (code == 0)
        return -1;
    if (m_kind == ShapeFont) {
        if (code > 255)
            return -1;
        // Codes 1 to 255 use slots 0 to 254.
        const uint8_t slot = m_codeIndex[size_t(code - 1)];
        return slot == 0xFF ? -1 : slot;
    }
    GShxShape key;
    key.code = code;
    // Finds the first record when a code occurs more than once.
    const auto it = std::lower_bound(m_shapes.begin(), m_shapes.end(), key, byCode);
    if (it == m_shapes.end() || it->code != code)
        return -1;
    return int32_t(it - m_shapes.begin());
}

uint16_t GShxFont::findShapeByName(const QByteArray& name)
{
    if (!m_namesRead) {
        // Set before the file is opened, so a failed read is not repeated; later calls then find
        // no names.
        m_namesRead = true;
        QFile file(m_path);
        const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        for (const GShxShape& s : m_shapes) {
            // The file is read anew and may have changed since load(), so the index is checked
            // against its present size.
            if (s.code == 0 || s.offset < 0 || qint64(s.offset) + s.length > data.size())
                continue;
            const int zero = nameEnd(data.constData() + s.offset, s.length);
            // Unnamed and unterminated definitions are left out. emplace keeps the first shape
            // when a name is repeated.
            if (zero > 0)
                m_codeOfName.emplace(QByteArray(data.constData() + s.offset, zero).toUpper(), s.code);
        }
    }
    const auto it = m_codeOfName.find(name.toUpper());
    return it == m_codeOfName.end() ? 0 : it->second;
}

bool GShxFont::isLeadByte(uint8_t byte) const
{
    // Both ends of a range belong to it. Only big fonts fill the ranges, so other kinds have no
    // lead bytes.
    for (const auto& r : m_ranges) {
        if (byte >= r.first && byte <= r.second)
            return true;
    }
    return false;
}

bool GShxFont::readDefinition(const GShxShape& shape, std::vector<uint8_t>& bytes, int& start) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(shape.offset))
        return false;
    bytes.resize(shape.length);
    if (shape.length > 0 && file.read(reinterpret_cast<char*>(bytes.data()), shape.length) != shape.length)
        return false;
    // An empty definition fails here too, as it has no zero byte to end its name.
    const int zero = nameEnd(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    if (zero < 0)
        return false;
    // The commands begin right after the name's zero.
    start = zero + 1;
    return true;
}

GShxFont::Run GShxFont::runShape(uint16_t code, double& x, double& y, double& scale, bool vertical,
                                 GShxStrokeList& out, std::vector<uint16_t>& active)
{
    const int32_t p = findShape(code);
    // Tested before the damage checks because a parent shape tolerates a missing subshape.
    // Extended big fonts are never drawn.
    if (p < 0 || m_shapes[size_t(p)].code == 0 || m_extended)
        return Run::Missing;
    // A shape that reaches itself again, or nests deeper than any real font, is damaged.
    if (int(active.size()) >= kMaxSubshapeDepth ||
        std::find(active.begin(), active.end(), code) != active.end())
        return Run::Damaged;
    std::vector<uint8_t> bytes;
    int start = 0;
    if (!readDefinition(m_shapes[size_t(p)], bytes, start))
        return Run::Damaged;
    // Strokes, position and scale are collected in copies and handed over only on success. The
    // pen, skip flag and stack in the font are not rolled back.
    GShxStrokeList strokes;
    double px = x, py = y, pscale = scale;
    active.push_back(code);
    const bool ok = Interpreter(*this, bytes, start, px, py, pscale, vertical, strokes, active).run();
    active.pop_back();
    if (!ok)
        return Run::Damaged;
    x = px;
    y = py;
    scale = pscale;
    out.insert(out.end(), strokes.begin(), strokes.end());
    return Run::Drawn;
}

bool GShxFont::drawShape(uint16_t code, double& x, double& y, double& scale, bool vertical,
                         GShxStrokeList& out)
{
    // Each outermost shape starts with an empty chain of running shapes. The pen is left as it
    // was, and in a new font it is up.
    std::vector<uint16_t> active;
    return runShape(code, x, y, scale, vertical, out, active) == Run::Drawn;
}

void GShxFont::resetPen()
{
    m_penDown = true;
    m_skipNext = false;
    m_stackDepth = 0;
    m_stack.fill(HarlDiffer::Point2d());
}

bool GShxFont::drawChar(uint16_t code, bool vertical, bool underline, bool overline, double x0, double y0,
                        double& x1, double& y1, GShxStrokeList& out)
{
    resetPen();
    double scale = 1.0;
    // The start is passed by value, so a caller may use the same variables for the start and the
    // end.
    double x = x0, y = y0;
    if (!drawShape(code, x, y, scale, vertical, out))
        return false;
    x1 = x;
    y1 = y;
    const double w = x1 - x0;
    const double a = m_above;
    if (underline) {
        // With width 10, above 20 and the origin at (0, 0), the underline runs from (-1.5, -4) to
        // (8.5, -4); the first point only moves there with the pen up. The overline is at y = 24.
        out.emplace_back(x0 - 0.15 * w, y0 - 0.2 * a, 0.0, false);
        out.emplace_back(x1 - 0.15 * w, y0 - 0.2 * a, 0.0, true);
    }
    if (overline) {
        out.emplace_back(x0 - 0.15 * w, y0 + 1.2 * a, 0.0, false);
        out.emplace_back(x1 - 0.15 * w, y0 + 1.2 * a, 0.0, true);
    }
    return true;
}

bool GShxFont::drawCharScaled(bool overline, bool underline, uint16_t code, bool vertical, double& x,
                              double& y, double x0, double y0, double s, GShxStrokeList& out)
{
    GShxStrokeList own;
    double ex = 0.0, ey = 0.0;
    // Drawn at the origin so that scaling does not shift the start. The two flags come in the
    // opposite order from drawChar().
    if (!drawChar(code, vertical, underline, overline, 0.0, 0.0, ex, ey, own))
        return false;
    out.reserve(out.size() + own.size());
    // Equal scaling in x and y keeps the shape of an arc, so its bulge is copied unchanged.
    for (const GShxStroke& p : own)
        out.emplace_back(s * p.x + x0, s * p.y + y0, p.bulge, p.penDown);
    x = s * ex + x0;
    y = s * ey + y0;
    return true;
}
