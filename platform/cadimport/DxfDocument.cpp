/*
 * Looks things up in a drawing that has been read: interned names, styles, blocks and layouts, and
 * the variables a dimension is drawn with. Indexes keyed by name are searched through upper(), so
 * their keys have to be stored in upper case too. DxfDocument::dimStyleOf joins the parts: it
 * copies a DimStyleDef, lays the dimension's overrides over it through set and setArrow, and turns
 * arrow records into block names. Of the document's members here, intern is the one that changes
 * it.
 */
#include "DxfDocument.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace wqcad {

namespace {

// An ACI colour, BYBLOCK (0) or BYLAYER (256); other values leave the colour as it was.
void setColourIndex(int& colour, int index)
{
    // A value outside 0 to 256 is passed over, so a damaged override leaves the colour that the
    // style or the header gave.
    if (index >= 0 && index <= 256)
        colour = index;
}

} // namespace

int DxfDocument::intern(const std::string& s)
{
    const auto it = internIndex_.find(s);
    if (it != internIndex_.end())
        return it->second;
    const int index = static_cast<int>(names.size());
    names.push_back(s);
    internIndex_.emplace(s, index);
    return index;
}

std::string DxfDocument::upper(const std::string& s)
{
    std::string u(s);
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which bytes above 127 are where char is signed.
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return std::toupper(c); });
    return u;
}

DimStyleDef DimStyleDef::metricDefaults()
{
    DimStyleDef d;
    d.asz = 2.5;
    d.exo = 0.625;
    d.exe = 1.25;
    d.txt = 2.5;
    d.gap = 0.625;
    d.dec = 2;
    d.dsep = ',';
    d.zin = 8;
    d.tih = 0;
    d.toh = 0;
    return d;
}

void DimStyleDef::set(int code, double value)
{
    // Infinity and NaN are dropped because the cast to int below has no defined result for them;
    // the clamp to a million does the same for finite values too large for an int.
    if (!std::isfinite(value))
        return;
    const int i = static_cast<int>(std::max(-1e6, std::min(1e6, value)));
    switch (code) {
    case 40:
        if (value > 0.0)
            scale = value;
        break;
    case 41:
        asz = std::fabs(value);
        break;
    case 42:
        exo = value;
        break;
    case 44:
        exe = value;
        break;
    case 46:
        dle = value;
        break;
    case 140:
        if (value > 0.0)
            txt = value;
        break;
    case 142:
        tsz = value;
        break;
    case 144:
        if (value != 0.0)
            lfac = value;
        break;
    case 147:
        gap = value;
        break;
    case 271:
        dec = std::max(0, std::min(8, i));
        break;
    case 179:
        adec = std::max(-1, std::min(8, i));
        break;
    case 278:
        if (i > 32 && i < 127)
            dsep = i;
        break;
    case 78:
        zin = i;
        break;
    case 73:
        tih = i;
        break;
    case 74:
        toh = i;
        break;
    case 173:
        separateArrows = i != 0;
        break;
    case 176:
        setColourIndex(lineColor, i);
        break;
    case 177:
        setColourIndex(extensionColor, i);
        break;
    case 178:
        setColourIndex(textColor, i);
        break;
    default:
        break;
    }
}

void DimStyleDef::setArrow(int code, uint64_t record)
{
    // The slot is the code less the start of its range, so 343 sets slot 1. Handle and name
    // displace each other: the one set last is the one left.
    if (code >= 342 && code <= 344) {
        arrowRecords[code - 342] = record;
        arrowNames[code - 342].clear();
    }
}

void DimStyleDef::setArrow(int code, const std::string& name)
{
    if (code >= 5 && code <= 7) {
        arrowRecords[code - 5] = 0;
        arrowNames[code - 5] = name;
    }
}

// Later layers win: the header's defaults, then the named style as a whole in their place, then
// the dimension's own values. Handles are applied after strings, so an arrow overridden both ways
// takes the handle's record.
DimStyleDef DxfDocument::dimStyleOf(const DimensionDef& d) const
{
    DimStyleDef s = dimDefaults;
    if (d.style >= 0) {
        const auto it = dimStyleIndex.find(upper(name(d.style)));
        if (it != dimStyleIndex.end())
            s = dimStyles[static_cast<size_t>(it->second)];
    }
    for (const auto& o : d.overrides)
        s.set(o.first, o.second);
    for (const auto& o : d.overrideStrings) {
        if (o.first == 3)
            s.post = o.second;
        else
            s.setArrow(o.first, o.second);
    }
    for (const auto& o : d.overrideHandles) {
        if (o.first == 341)
            s.leaderArrow = o.second;
        else
            s.setArrow(o.first, o.second);
    }
    // A record takes precedence over a name. One that blockRecords lacks gives an empty name,
    // which stands for the closed filled arrow.
    for (int k = 0; k < 3; ++k) {
        if (s.arrowRecords[k] != 0)
            s.arrowNames[k] = blockRecordName(s.arrowRecords[k]);
    }
    return s;
}

std::string DxfDocument::blockRecordName(uint64_t handle) const
{
    const auto it = blockRecords.find(handle);
    return it == blockRecords.end() ? std::string() : it->second;
}

const TextStyleDef* DxfDocument::findStyle(int nameIndex) const
{
    if (nameIndex < 0)
        return nullptr;
    const auto it = styleIndex.find(upper(name(nameIndex)));
    return it == styleIndex.end() ? nullptr : &styles[static_cast<size_t>(it->second)];
}

int DxfDocument::findBlock(const std::string& blockName) const
{
    const auto it = blockIndex.find(upper(blockName));
    return it == blockIndex.end() ? -1 : it->second;
}

const MLineStyleDef* DxfDocument::findMLineStyle(uint64_t handle, int nameIndex) const
{
    const auto it = mlineStyles.find(handle);
    if (it != mlineStyles.end())
        return &it->second;
    if (nameIndex < 0)
        return nullptr;
    const std::string wanted = upper(name(nameIndex));
    for (const auto& style : mlineStyles) {
        if (upper(style.second.name) == wanted)
            return &style.second;
    }
    return nullptr;
}

const LayoutDef* DxfDocument::findLayout(const std::u16string& wanted) const
{
    // An exact match is sought first, so of two layouts whose names differ just in case the one
    // asked for is found.
    for (const LayoutDef& l : layouts) {
        if (l.displayName == wanted)
            return &l;
    }
    // Names compare without regard to ASCII case, as AutoCAD's do.
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    for (const LayoutDef& l : layouts) {
        if (l.displayName.size() == wanted.size() &&
            std::equal(l.displayName.begin(), l.displayName.end(), wanted.begin(),
                       [&](char16_t a, char16_t b) { return lower(a) == lower(b); }))
            return &l;
    }
    return nullptr;
}

} // namespace wqcad
