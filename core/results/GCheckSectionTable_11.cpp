/*
 * Writes a fixed four-byte marker and checks it on reading, telling missing bytes (TableShortRead)
 * from a wrong value (TableBadMarker). A failed write also reports TableShortRead.
 */
#include "results/GCheckSectionTable_11.h"

#include "results/GTableCodec.h"

namespace {
const quint32 kMarker = 0xFEEFABBA;
}

GCheckSectionTable_11::GCheckSectionTable_11(GProjectContext* context) : GFileTable(16), m_context(context) {}

int GCheckSectionTable_11::write(QIODevice* device)
{
    return TableCodec::writeInt32(device, qint32(kMarker)) ? TableOk : TableShortRead;
}

int GCheckSectionTable_11::read(QIODevice* device, int)
{
    quint32 marker = 0;
    if (!TableCodec::readUInt32(device, marker))
        return TableShortRead;
    return marker == kMarker ? TableOk : TableBadMarker;
}
