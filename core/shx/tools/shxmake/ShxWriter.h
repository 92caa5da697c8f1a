#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// Writes SHX font files: a shape font ("shapes 1.0"), a big font ("bigfont 1.0", optionally extended) or a
// Unicode font ("unifont 1.0"). Shapes are given as their byte codes; the writer adds the names, the index
// and the font information. The font tools and the tests' fixtures use it alike.
class ShxWriter
{
public:
    enum Kind
    {
        Shapes,
        BigFont,
        UniFont
    };

    explicit ShxWriter(Kind kind);

    void setInfo(const QByteArray& name, uint8_t above, uint8_t below, uint8_t modes = 0);
    // Big fonts only: the font information of an extended big font (character height and width).
    void setExtended(uint8_t height, uint8_t width);
    // Big fonts only: a range of lead bytes.
    void addRange(uint16_t first, uint16_t last);
    // A shape: its byte codes, normally ending with the end code 0.
    void addShape(uint16_t code, const QByteArray& codes, const QByteArray& name = QByteArray());

    int shapeCount() const { return int(m_shapes.size()); }
    QByteArray bytes() const;
    // Writes the file atomically; false with a message on failure.
    bool write(const QString& path, QString* error = nullptr) const;

private:
    struct Shape
    {
        uint16_t code;
        QByteArray definition;
    };

    QByteArray info() const;
    QByteArray shapeFont() const;
    QByteArray bigFont() const;
    QByteArray uniFont() const;

    Kind m_kind;
    QByteArray m_name;
    uint8_t m_above = 0;
    uint8_t m_below = 0;
    uint8_t m_modes = 0;
    bool m_extended = false;
    uint8_t m_extendedHeight = 0;
    uint8_t m_extendedWidth = 0;
    std::vector<std::pair<uint16_t, uint16_t>> m_ranges;
    std::vector<Shape> m_shapes;
};
