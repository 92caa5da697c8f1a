/*
 * Collects font information, lead-byte ranges and shapes, and lays them out in one of three binary
 * formats when bytes() is called. The information block from info() is stored as the definition of
 * code 0 or, in a Unicode font, ahead of the shapes without a code. Shapes stay in the order they
 * were added, neither sorted nor checked for repeated codes, so the caller must keep codes unique.
 */
#include "ShxWriter.h"

#include <QSaveFile>

#include <algorithm>

namespace {

void put16(QByteArray& b, uint32_t v)
{
    // Low byte first, whatever the machine: 0x1234 is stored as 34 12.
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

} // namespace

ShxWriter::ShxWriter(Kind kind) : m_kind(kind) {}

void ShxWriter::setInfo(const QByteArray& name, uint8_t above, uint8_t below, uint8_t modes)
{
    m_name = name;
    m_above = above;
    m_below = below;
    m_modes = modes;
}

void ShxWriter::setExtended(uint8_t height, uint8_t width)
{
    m_extended = true;
    m_extendedHeight = height;
    m_extendedWidth = width;
}

void ShxWriter::addRange(uint16_t first, uint16_t last)
{
    m_ranges.emplace_back(first, last);
}

void ShxWriter::addShape(uint16_t code, const QByteArray& codes, const QByteArray& name)
{
    // The name may be empty, but its closing zero byte must stay, as it marks where the codes
    // start.
    QByteArray definition = name;
    definition.append('\0');
    definition.append(codes);
    m_shapes.push_back({code, definition});
}

QByteArray ShxWriter::info() const
{
    QByteArray b = m_name;
    b.append('\0');
    // An extended big font holds height and width in place of above and below, which are then not
    // written.
    if (m_kind == BigFont && m_extended) {
        b.append(char(m_extendedHeight));
        b.append('\0');
        b.append(char(m_modes));
        b.append(char(m_extendedWidth));
        b.append('\0');
        return b;
    }
    b.append(char(m_above));
    b.append(char(m_below));
    b.append(char(m_modes));
    if (m_kind == UniFont) {
        b.append('\0'); // encoding: Unicode
        b.append('\0'); // type: embedding allowed
    }
    b.append('\0');
    return b;
}

QByteArray ShxWriter::bytes() const
{
    switch (m_kind) {
    case Shapes:
        return shapeFont();
    case BigFont:
        return bigFont();
    case UniFont:
        return uniFont();
    }
    return QByteArray();
}

QByteArray ShxWriter::shapeFont() const
{
    QByteArray b("AutoCAD-86 shapes 1.0\r\n\x1A", 24);
    uint16_t first = 0xFFFF, last = 0;
    for (const Shape& s : m_shapes) {
        first = std::min(first, s.code);
        last = std::max(last, s.code);
    }
    // With no shapes the loop leaves first at 0xFFFF, so 0 is written instead.
    put16(b, m_shapes.empty() ? 0 : first);
    put16(b, last);
    put16(b, uint32_t(m_shapes.size() + 1));
    const QByteArray fontInfo = info();
    put16(b, 0);
    put16(b, uint32_t(fontInfo.size()));
    for (const Shape& s : m_shapes) {
        put16(b, s.code);
        put16(b, uint32_t(s.definition.size()));
    }
    b.append(fontInfo);
    // The index holds sizes but no offsets, so the definitions must follow in the index's order.
    for (const Shape& s : m_shapes)
        b.append(s.definition);
    return b;
}

QByteArray ShxWriter::bigFont() const
{
    QByteArray b("AutoCAD-86 bigfont 1.0\r\n\x1A", 25);
    const uint32_t count = uint32_t(m_shapes.size() + 1);
    put16(b, count);
    put16(b, count);
    put16(b, uint32_t(m_ranges.size()));
    for (const auto& r : m_ranges) {
        put16(b, r.first);
        put16(b, r.second);
    }
    const QByteArray fontInfo = info();
    // Offsets count from the start of the file, past 8 index bytes per entry: with one range the
    // header takes 25 + 6 + 4 = 35 bytes, and with three shapes the font information lies at 35 +
    // 8 * 4 = 67.
    uint32_t offset = uint32_t(b.size()) + 8 * count;
    put16(b, 0);
    put16(b, uint32_t(fontInfo.size()));
    put32(b, offset);
    offset += uint32_t(fontInfo.size());
    for (const Shape& s : m_shapes) {
        put16(b, s.code);
        put16(b, uint32_t(s.definition.size()));
        put32(b, offset);
        offset += uint32_t(s.definition.size());
    }
    b.append(fontInfo);
    for (const Shape& s : m_shapes)
        b.append(s.definition);
    return b;
}

QByteArray ShxWriter::uniFont() const
{
    QByteArray b("AutoCAD-86 unifont 1.0\r\n\x1A", 25);
    put32(b, uint32_t(m_shapes.size() + 1));
    const QByteArray fontInfo = info();
    put16(b, uint32_t(fontInfo.size()));
    b.append(fontInfo);
    for (const Shape& s : m_shapes) {
        put16(b, s.code);
        put16(b, uint32_t(s.definition.size()));
        b.append(s.definition);
    }
    return b;
}

bool ShxWriter::write(const QString& path, QString* error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray data = bytes();
    // A short write returns before commit(), so QSaveFile drops its temporary file and an existing
    // font stays as it was.
    if (file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
