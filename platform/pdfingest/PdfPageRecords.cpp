#include "PdfPageRecords.h"

namespace contrava::pdfingest {

namespace {
const PdfWChar kNoLayer[] = {0};
}

PdfPageRecords::Record& PdfPageRecords::append(int32_t type, int32_t paint, uint32_t color)
{
    auto record = std::make_unique<Record>();
    record->entity.type = type;
    record->entity.paint = paint;
    record->entity.color = color & 0xFFFFFFu;
    record->layer = m_layerStack.empty() ? -1 : m_layerStack.back();
    m_records.push_back(std::move(record));
    return *m_records.back();
}

void PdfPageRecords::addPath(int32_t type, int32_t paint, uint32_t color, const std::vector<Piece>& pieces)
{
    Record& record = append(type, paint, color);
    auto store = std::make_unique<PathStore>();
    store->points.reserve(pieces.size());
    store->pieces.reserve(pieces.size());
    for (const Piece& piece : pieces) {
        store->points.push_back(piece.points);
        PdfPathPiece out{};
        out.kind = piece.kind;
        out.points = store->points.back().data();
        out.pointCount = int32_t(piece.points.size() / 2);
        out.closed = piece.closed ? 1 : 0;
        out.continues = piece.continues ? 1 : 0;
        store->pieces.push_back(out);
    }
    for (PdfPathPiece& piece : store->pieces)
        store->piecePointers.push_back(&piece);
    store->data.pieces = store->piecePointers.data();
    store->data.pieceCount = int32_t(store->pieces.size());
    record.entity.data = &store->data;
    record.path = std::move(store);
}

void PdfPageRecords::addText(uint32_t color, const std::u16string& text, float x, float y, float height,
                             float angle)
{
    Record& record = append(PDF_ENTITY_TEXT, 0, color);
    auto store = std::make_unique<TextStore>();
    store->text = text;
    store->data = PdfTextData{store->text.c_str(), x, y, height, angle};
    record.entity.data = &store->data;
    record.text = std::move(store);
}

void PdfPageRecords::addPlain(int32_t type, uint32_t color)
{
    append(type, 0, color);
}

int32_t PdfPageRecords::layerIndex(const std::u16string& name)
{
    for (size_t i = 0; i < m_layers.size(); ++i)
        if (*m_layers[i] == name)
            return int32_t(i);
    m_layers.push_back(std::make_unique<std::u16string>(name));
    return int32_t(m_layers.size() - 1);
}

void PdfPageRecords::beginLayer(const std::u16string& name)
{
    m_layerStack.push_back(layerIndex(name));
}

void PdfPageRecords::endLayer()
{
    if (!m_layerStack.empty())
        m_layerStack.pop_back();
}

const PdfWChar* PdfPageRecords::layerName(int32_t index) const
{
    if (index < 0 || index >= layerCount())
        return nullptr;
    return m_layers[size_t(index)]->c_str();
}

const PdfEntity& PdfPageRecords::entity(int32_t index) const
{
    Record& record = *m_records[size_t(index)];
    record.entity.layerName = record.layer < 0 ? kNoLayer : m_layers[size_t(record.layer)]->c_str();
    return record.entity;
}

} // namespace contrava::pdfingest
