// shxmake: builds an SHX font from Hershey vector glyphs and a mapping table.
//
//   shxmake --kind shapes|unifont|bigfont --table FILE --hershey DIR --name TEXT --out FILE.shx
//           [--codec NAME --range A1-FE]
//
// A big font takes the Unicode codes of its table through the codec (e.g. GB2312) to their double-byte
// codes; characters the codec cannot carry, or whose lead byte lies outside the range, are left out.

#include "HersheyShape.h"
#include "JhfFont.h"
#include "MappingTable.h"
#include "ShxWriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextCodec>

#include <cstdio>
#include <map>
#include <set>

namespace {

// Returns the exit code 1, so that main can report and end in one statement.
int fail(const QString& message)
{
    std::fprintf(stderr, "shxmake: %s\n", qUtf8Printable(message));
    return 1;
}

// Unicode code -> the code it takes in the font; 0 when it has none.
class CodeMap
{
public:
    // Null for shape and Unicode fonts, which use the Unicode values themselves. Qt owns the
    // codec, so it is not deleted here.
    QTextCodec* codec = nullptr;
    // Inclusive bounds of the lead byte, used only with a codec.
    int rangeFirst = 0;
    int rangeLast = 0;

    uint16_t map(uint32_t unicode) const
    {
        // The cast loses nothing, since the table's codes have at most four hexadecimal digits.
        if (!codec)
            return uint16_t(unicode);
        // With this flag a character the codec cannot carry is counted in invalidChars and becomes
        // a null instead of a question mark.
        QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
        const QChar c = QChar(ushort(unicode));
        const QByteArray b = codec->fromUnicode(&c, 1, &state);
        // Single-byte results are refused too: GB2312 gives 'A' as one byte, so it gets no code in
        // a big font.
        if (state.invalidChars > 0 || b.size() != 2)
            return 0;
        // The cast keeps bytes above 0x7F positive where char is signed. In GB2312, U+554A gives
        // B0 A1; the lead B0 lies in A1-FE, so the code is 0xB0A1.
        const int lead = uint8_t(b[0]);
        if (lead < rangeFirst || lead > rangeLast)
            return 0;
        return uint16_t(lead << 8 | uint8_t(b[1]));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds an SHX font from Hershey glyphs."));
    parser.addHelpOption();
    const QCommandLineOption kind(QStringLiteral("kind"), QStringLiteral("shapes, unifont or bigfont"),
                                  QStringLiteral("kind"));
    const QCommandLineOption table(QStringLiteral("table"), QStringLiteral("mapping table"),
                                   QStringLiteral("file"));
    const QCommandLineOption hershey(QStringLiteral("hershey"), QStringLiteral("folder of the .jhf files"),
                                     QStringLiteral("dir"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("font name"),
                                  QStringLiteral("text"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("font file to write"),
                                 QStringLiteral("file"));
    const QCommandLineOption codec(QStringLiteral("codec"), QStringLiteral("big fonts: code page"),
                                   QStringLiteral("name"));
    const QCommandLineOption range(QStringLiteral("range"),
                                   QStringLiteral("big fonts: lead bytes, e.g. A1-FE"),
                                   QStringLiteral("first-last"));
    parser.addOptions({kind, table, hershey, name, out, codec, range});
    // Ends the program itself on --help or an unknown option.
    parser.process(app);

    const QString kindName = parser.value(kind);
    const ShxWriter::Kind writerKind = kindName == QLatin1String("bigfont")   ? ShxWriter::BigFont
                                       : kindName == QLatin1String("unifont") ? ShxWriter::UniFont
                                                                              : ShxWriter::Shapes;
    // An unknown or missing kind fell through to Shapes above; only the literal name may keep it.
    if (kindName != QLatin1String("shapes") && writerKind == ShxWriter::Shapes)
        return fail(QStringLiteral("--kind must be shapes, unifont or bigfont"));
    if (!parser.isSet(table) || !parser.isSet(hershey) || !parser.isSet(out))
        return fail(QStringLiteral("--table, --hershey and --out are needed"));

    QString error;
    MappingTable mapping;
    if (!mapping.load(parser.value(table), &error))
        return fail(error);

    CodeMap codes;
    ShxWriter writer(writerKind);
    writer.setInfo(parser.value(name).toLatin1(), HersheyShape::kAbove, HersheyShape::kBelow);
    if (writerKind == ShxWriter::BigFont) {
        codes.codec = QTextCodec::codecForName(parser.value(codec).toLatin1());
        const QStringList r = parser.value(range).split(QLatin1Char('-'));
        if (!codes.codec || r.size() != 2)
            return fail(QStringLiteral("a big font needs a known --codec and a --range"));
        codes.rangeFirst = r[0].toInt(nullptr, 16);
        codes.rangeLast = r[1].toInt(nullptr, 16);
        // The header carries the same range that map() filters by, so each code written has a lead
        // byte the font declares.
        writer.addRange(uint16_t(codes.rangeFirst), uint16_t(codes.rangeLast));
    }

    // Each Hershey file is loaded once, when the first entry that is kept names it.
    std::map<QString, JhfFont> sources;
    std::set<uint16_t> written;
    int skipped = 0;
    for (const MappingTable::Entry& e : mapping.entries()) {
        const uint16_t code = codes.map(e.code);
        // 0 means no code, a shape font stops at 255, and the first entry for a code wins. The
        // insert stands last so that only accepted codes are recorded. A skipped entry has neither
        // its source nor its slot checked.
        if (code == 0 || (writerKind == ShxWriter::Shapes && code > 255) || !written.insert(code).second) {
            ++skipped;
            continue;
        }
        QByteArray shape;
        if (e.source == QLatin1String("@diameter")) {
            shape = HersheyShape::diameter();
        } else {
            auto it = sources.find(e.source);
            if (it == sources.end()) {
                JhfFont font;
                if (!font.load(parser.value(hershey) + QLatin1Char('/') + e.source + QStringLiteral(".jhf"),
                               &error))
                    return fail(error);
                it = sources.emplace(e.source, font).first;
            }
            // glyph() does not check its index, and a range can run past the last glyph: 96 glyphs
            // have slots 0 to 95.
            if (e.slot >= it->second.size())
                return fail(QStringLiteral("%1 has no glyph %2 (code %3)")
                                .arg(e.source)
                                .arg(e.slot)
                                .arg(e.code, 4, 16));
            if (!HersheyShape::encode(it->second.glyph(e.slot), shape, &error))
                return fail(QStringLiteral("%1 glyph %2: %3").arg(e.source).arg(e.slot).arg(error));
        }
        writer.addShape(code, shape);
    }
    // The output is touched only here, so a failure above leaves an older font in place.
    if (!writer.write(parser.value(out), &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(parser.value(out), error));
    // The converted strings are temporaries that last until the end of this statement, so their
    // pointers must not be kept beyond it. The shape count leaves out the font information.
    std::printf("shxmake: %s: %d shapes%s\n", qUtf8Printable(parser.value(out)), writer.shapeCount(),
                skipped ? qPrintable(QStringLiteral(", %1 characters without a code here").arg(skipped))
                        : "");
    return 0;
}
