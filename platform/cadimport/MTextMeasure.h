#pragma once

#include "MTextFormat.h"
#include "WQCADImporter.h"

#include <QString>

#include <vector>

namespace wqcad {

// How wide the characters of an MTEXT line are, in MTEXT heights: as the consumer draws them when it has
// said how (WQDXFSetTextMeasure), else estimated from a mean of the usual CAD fonts; and where the pieces of
// a line between its tabs stand.
class MTextMeasure
{
public:
    explicit MTextMeasure(WQDXFTextMeasureProc proc = nullptr, void* user = nullptr,
                          const QString& fontName = QString());

    // How a stretch of a line is measured: as the consumer draws it, or by the library's estimate alone
    // (which costs next to nothing).
    enum Mode
    {
        Drawn,
        Estimated
    };

    // The advance of characters [from, to) of a line, which hold no tab.
    double advance(const MTextFormat::Line& line, int from, int to, Mode mode = Drawn) const;

    // A stretch of a line between its tabs: characters [from, to), starting at x (MTEXT heights from the
    // left of the text's box), width wide.
    struct Piece
    {
        int from = 0;
        int to = 0;
        double x = 0.0;
        double width = 0.0;
    };
    // The pieces of characters [from, to) of a line that starts at x: each after a tab at the next of the
    // paragraph's tab stops, as the stop aligns it.
    std::vector<Piece> pieces(const MTextFormat::Line& line, int from, int to, double x,
                              Mode mode = Drawn) const;
    // Where characters [from, to) of a line that starts at x end.
    double end(const MTextFormat::Line& line, int from, int to, double x, Mode mode = Drawn) const;

private:
    double estimate(const MTextFormat::Line& piece) const;

    WQDXFTextMeasureProc m_proc;
    void* m_user;
    QString m_fontName;
};

} // namespace wqcad
