#pragma once

#include "HarlLibExport.h"
#include "geometry/Point2d.h"
#include "shx/GShxShape.h"
#include "shx/GShxStroke.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// One SHX font file: a shape font, a big font (double-byte character sets) or a Unicode font. Only the
// index is kept in memory; a shape's definition is read from the file each time it is drawn and run by a
// small interpreter whose state (pen, skip flag, position stack) lives in the font. A font draws one shape
// at a time: callers on several threads serialise their use of it.
class HARLLIB_EXPORT GShxFont
{
public:
    enum Kind
    {
        ShapeFont = 0,
        BigFont = 1,
        UnicodeFont = 2
    };

    explicit GShxFont(const QString& path);
    ~GShxFont();
    GShxFont(const GShxFont&) = delete;
    GShxFont& operator=(const GShxFont&) = delete;

    // Reads the header and the index; false for a file that cannot be read, is of none of the three kinds
    // or whose index does not fit the file.
    bool load();

    // Position of the shape in the index, or -1. Position 0 is the font information and is never drawn.
    int32_t findShape(uint16_t code) const;
    bool hasShape(uint16_t code) const { return findShape(code) > 0; }
    // Code of the shape with that name (ASCII letters in any case), or 0. The names are read from the file
    // on the first call.
    uint16_t findShapeByName(const QByteArray& name);
    bool isLeadByte(uint8_t byte) const;
    bool isLeadCode(uint16_t code) const { return isLeadByte(uint8_t(code >> 8)); }

    // Runs the shape from the pen (x, y) and appends its strokes to out; x, y and the shared scale are
    // updated. False, with nothing appended, for a missing or damaged shape.
    bool drawShape(uint16_t code, double& x, double& y, double& scale, bool vertical, GShxStrokeList& out);
    // One character at (x0, y0) with scale 1 and a fresh pen, with an optional underline or overline;
    // (x1, y1) receive the end of the character (not written on failure).
    bool drawChar(uint16_t code, bool vertical, bool underline, bool overline, double x0, double y0,
                  double& x1, double& y1, GShxStrokeList& out);
    // drawChar at the origin, then every point and the end mapped by (s x + x0, s y + y0).
    bool drawCharScaled(bool overline, bool underline, uint16_t code, bool vertical, double& x, double& y,
                        double x0, double y0, double s, GShxStrokeList& out);
    // Pen down, nothing skipped, empty position stack.
    void resetPen();

    int32_t above() const { return m_above; }
    int32_t below() const { return m_below; }
    uint16_t shapeCount() const { return m_shapeCount; }
    int32_t kind() const { return m_kind; }
    bool isLoaded() const { return m_loaded; }
    uint8_t modes() const { return m_modes; }
    uint8_t type() const { return m_type; }
    uint8_t encoding() const { return m_encoding; }
    bool isExtendedBigFont() const { return m_extended; }
    uint8_t extendedHeight() const { return m_extendedHeight; }
    uint8_t extendedWidth() const { return m_extendedWidth; }
    const QString& path() const { return m_path; }
    const QByteArray& fontName() const { return m_fontName; }
    const std::vector<GShxShape>& shapes() const { return m_shapes; }

    // Nesting limit of subshapes: deeper definitions are damaged.
    static constexpr int kMaxSubshapeDepth = 16;

private:
    enum class Run
    {
        Missing,
        Drawn,
        Damaged
    };
    class Interpreter;

    bool loadShapeFont(const QByteArray& data);
    bool loadBigFont(const QByteArray& data);
    bool loadUnicodeFont(const QByteArray& data);
    // The bytes after the name of the font information (null when they are not all there); takes the name.
    QByteArray infoTail(const QByteArray& data, const GShxShape& info, int needed);
    Run runShape(uint16_t code, double& x, double& y, double& scale, bool vertical, GShxStrokeList& out,
                 std::vector<uint16_t>& active);
    bool readDefinition(const GShxShape& shape, std::vector<uint8_t>& bytes, int& start) const;
    bool subshapeCodeIsWide() const { return m_kind == UnicodeFont || m_extended; }

    int32_t m_above = 0;
    int32_t m_below = 0;
    QString m_path;
    uint16_t m_shapeCount = 0;
    int32_t m_kind = ShapeFont;
    bool m_loaded = false;
    uint8_t m_modes = 0;
    uint8_t m_type = 0;
    uint8_t m_encoding = 0;
    std::vector<GShxShape> m_shapes;
    uint16_t m_rangeCount = 0;
    bool m_extended = false;
    uint8_t m_extendedHeight = 0;
    uint8_t m_extendedWidth = 0;
    std::vector<std::pair<uint16_t, uint16_t>> m_ranges;
    std::array<uint8_t, 255> m_codeIndex;
    QByteArray m_fontName;
    std::map<QByteArray, uint16_t> m_codeOfName; // upper-case name -> code
    bool m_namesRead = false;

    bool m_penDown = false;
    bool m_skipNext = false;
    int32_t m_stackDepth = 0;
    std::array<HarlDiffer::Point2d, 4> m_stack;
};
