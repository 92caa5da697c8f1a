#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// The characters of a font to be made: a text file of lines "CODE SOURCE SLOT" or "FIRST-LAST SOURCE SLOT"
// (codes in hexadecimal Unicode, SOURCE a Hershey file name without ".jhf", SLOT the glyph's line in that
// file counted from 0, the first of the range for a range), or "CODE @diameter" for the composed diameter
// sign. "#" starts a comment.
class MappingTable
{
public:
    struct Entry
    {
        uint32_t code;
        QString source; // a Hershey file, or "@diameter"
        int slot;
    };

    bool load(const QString& path, QString* error);
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
