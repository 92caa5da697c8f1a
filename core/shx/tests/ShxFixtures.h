#pragma once

#include "ShxWriter.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>

// Small SHX fonts for the tests, made with the font tools' writer.
namespace shxtest {

// Byte codes from small integers (negative ones as signed bytes).
QByteArray codes(std::initializer_list<int> bytes);

// Writes the font into the folder under the name; returns the path.
QString writeFont(const QString& folder, const QString& name, const ShxWriter& writer);
QString writeBytes(const QString& folder, const QString& name, const QByteArray& bytes);

// A font of the kind with above 6, below 2 and the shapes "A" (advance 5, two strokes), "?" (advance 3)
// and the space (advance 4). Big fonts get the lead-byte range 0x81-0xFE.
ShxWriter basicFont(ShxWriter::Kind kind);

// The folder the build writes the shipped fonts into.
QString shippedFontDir();

} // namespace shxtest
