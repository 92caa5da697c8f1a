/*
 * Gives layers and fonts small stable indexes that objects store in place of names, and keeps the
 * document information in first-set order.
 */
#include "ForgeDocument.h"

namespace contrava::pdfforge {

int ForgeDocument::layerOf(const std::string& name)
{
    // -1 is ForgeObject's default too: outside any layer.
    if (name.empty())
        return -1;
    const auto it = layerIndex.find(name);
    if (it != layerIndex.end())
        return it->second;
    const int index = int(layers.size());
    layers.push_back(name);
    layerIndex.emplace(name, index);
    return index;
}

// A linear search; nothing is ever removed, so an index stays valid.
int ForgeDocument::fontOf(const ForgeFont& font)
{
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i].cjk == font.cjk && fonts[i].base14 == font.base14)
            return int(i);
    fonts.push_back(font);
    return int(fonts.size()) - 1;
}

void ForgeDocument::setInfo(const std::string& key, const std::string& value)
{
    for (auto& entry : info)
        if (entry.first == key) {
            // Overwriting keeps the entry's position.
            entry.second = value;
            return;
        }
    info.emplace_back(key, value);
}

} // namespace contrava::pdfforge
