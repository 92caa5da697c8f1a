/*
 * Picks one of the few dash codes for a line type from the lengths of its elements, where a
 * positive one is a dash, zero a dot and a negative one a gap. The name decides only when there
 * are no elements at all, first by known beginnings in upper case, then by DASH or DOT anywhere in
 * it.
 */
#include "LineTypeClassifier.h"

#include "WQCADImporter.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace wqcad {

namespace {

bool startsWith(const std::string& s, const char* prefix)
{
    const size_t n = std::char_traits<char>::length(prefix);
    return s.size() >= n && s.compare(0, n, prefix) == 0;
}

} // namespace

int LineTypeClassifier::classifyName(const std::string& rawName)
{
    std::string name(rawName);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    if (name.empty() || name == "CONTINUOUS" || name == "BYLAYER" || name == "BYBLOCK")
        return WQ_LT_CONTINUOUS;
    // Must come before the dashed test, since DASHDOT also begins with DASH.
    if (startsWith(name, "DASHDOT") || startsWith(name, "CENTER") || startsWith(name, "BORDER") ||
        startsWith(name, "ACAD_ISO04") || startsWith(name, "ACAD_ISO08") || startsWith(name, "ACAD_ISO10") ||
        startsWith(name, "ACAD_ISO11") || startsWith(name, "ACAD_ISO12"))
        return WQ_LT_DASHDOT;
    if (startsWith(name, "DIVIDE") || startsWith(name, "PHANTOM") || startsWith(name, "ACAD_ISO05") ||
        startsWith(name, "ACAD_ISO06") || startsWith(name, "ACAD_ISO09") || startsWith(name, "ACAD_ISO13") ||
        startsWith(name, "ACAD_ISO14") || startsWith(name, "ACAD_ISO15"))
        return WQ_LT_DASHDOTDOT;
    if (startsWith(name, "DOT") || startsWith(name, "ACAD_ISO07"))
        return WQ_LT_DOTTED;
    if (startsWith(name, "DASH") || startsWith(name, "HIDDEN") || startsWith(name, "ACAD_ISO02") ||
        startsWith(name, "ACAD_ISO03") || name.find("DASH") != std::string::npos)
        return WQ_LT_DASHED;
    if (name.find("DOT") != std::string::npos)
        return WQ_LT_DOTTED;
    return WQ_LT_CONTINUOUS;
}

int LineTypeClassifier::classify(const std::string& name, const std::vector<double>& elements)
{
    double maxDash = 0.0, gapSum = 0.0;
    int gaps = 0;
    for (double e : elements) {
        if (!std::isfinite(e))
            continue;
        if (e > 0.0)
            maxDash = std::max(maxDash, e);
        else if (e < 0.0) {
            gapSum -= e;
            ++gaps;
        }
    }
    // Without a gap nothing breaks the line, so {0.5} is continuous whatever its name; returning
    // here also keeps the division below from a zero count.
    if (gaps == 0)
        return elements.empty() ? classifyName(name) : WQ_LT_CONTINUOUS;
    const double meanGap = gapSum / gaps;
    int dashes = 0, dots = 0;
    for (double e : elements) {
        if (!std::isfinite(e) || e < 0.0)
            continue;
        // A dash much shorter than the longest dash, or than the gaps around it, reads as a dot.
        if (e == 0.0 || e < 0.5 * maxDash || e < 0.3 * meanGap)
            ++dots;
        else
            ++dashes;
    }
    if (dashes == 0 && dots == 0)
        return WQ_LT_CONTINUOUS;
    if (dots == 0)
        return WQ_LT_DASHED;
    // Wide gaps turn even the longest dash into a dot: in {0.2, -1}, 0.2 is below 0.3 * 1.
    if (dashes == 0)
        return WQ_LT_DOTTED;
    // {1.25, -0.25, 0.25, -0.25} has one dash and one dot (0.25 < 0.625), so dash-dot; a second
    // 0.25, -0.25 makes it dash-dot-dot.
    return dots >= 2 * dashes ? WQ_LT_DASHDOTDOT : WQ_LT_DASHDOT;
}

} // namespace wqcad
