#include "DxfDocument.h"

#include <algorithm>
#include <cctype>

namespace wqcad {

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
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return std::toupper(c); });
    return u;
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

const LayoutDef* DxfDocument::findLayout(const std::u16string& wanted) const
{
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
