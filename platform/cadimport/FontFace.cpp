#include "FontFace.h"

#include "WQCADImporter.h"

#include <algorithm>
#include <cctype>

namespace wqcad {

namespace {

// A family's files: the regular face's name, and the endings its bold, italic and bold italic files add.
struct Family
{
    const char* stem;
    const char* bold;
    const char* italic;
    const char* boldItalic;
};

// Only families whose file names are known, so that a regular face ending in the same letters (simhei.ttf,
// simkai.ttf) stays regular.
constexpr Family kFamilies[] = {
    {"arial", "bd", "i", "bi"}, {"arialn", "b", "i", "bi"},         {"times", "bd", "i", "bi"},
    {"cour", "bd", "i", "bi"},  {"tahoma", "bd", nullptr, nullptr}, {"trebuc", "bd", "it", "bi"},
    {"verdana", "b", "i", "z"}, {"georgia", "b", "i", "z"},         {"calibri", "b", "i", "z"},
    {"cambria", "b", "i", "z"}, {"candara", "b", "i", "z"},         {"consola", "b", "i", "z"},
    {"constan", "b", "i", "z"}, {"corbel", "b", "i", "z"},          {"segoeui", "b", "i", "z"},
    {"comic", "bd", "i", "z"},  {"pala", "b", "i", "bi"},           {"gothic", "b", "i", "bi"},
    {"bookos", "b", "i", "bi"}, {"msyh", "bd", nullptr, nullptr},
};

// The file's name without its folder, in lower case.
std::string lowerName(const std::string& fileName)
{
    std::string name = fileName.substr(fileName.find_last_of("/\\") + 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

} // namespace

bool FontFace::isShapeFont(const std::string& fileName)
{
    const std::string name = lowerName(fileName);
    const size_t dot = name.rfind('.');
    return !name.empty() && (dot == std::string::npos || name.substr(dot + 1) == "shx");
}

uint8_t FontFace::ofFile(const std::string& fileName)
{
    const std::string name = lowerName(fileName);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return 0;
    const std::string ext = name.substr(dot + 1);
    if (ext != "ttf" && ext != "ttc" && ext != "otf")
        return 0;
    const std::string stem = name.substr(0, dot);
    uint8_t face = 0;
    if (stem.find("bold") != std::string::npos)
        face |= WQ_RUN_BOLD;
    if (stem.find("italic") != std::string::npos || stem.find("oblique") != std::string::npos)
        face |= WQ_RUN_ITALIC;
    if (face)
        return face;
    for (const Family& f : kFamilies) {
        const std::string base(f.stem);
        if (stem.size() <= base.size() || stem.compare(0, base.size(), base) != 0)
            continue;
        const std::string end = stem.substr(base.size());
        if (f.boldItalic && end == f.boldItalic)
            return WQ_RUN_BOLD | WQ_RUN_ITALIC;
        if (f.bold && end == f.bold)
            return WQ_RUN_BOLD;
        if (f.italic && end == f.italic)
            return WQ_RUN_ITALIC;
    }
    return 0;
}

uint8_t FontFace::ofFlags(int32_t flags)
{
    // The face sits in the value's highest byte: 1 italic, 2 bold (a style on arialbd.ttf carries
    // 0x02000022, the lower bytes being the font's pitch and family).
    uint8_t face = 0;
    if (flags & 0x01000000)
        face |= WQ_RUN_ITALIC;
    if (flags & 0x02000000)
        face |= WQ_RUN_BOLD;
    return face;
}

} // namespace wqcad
