#pragma once

#include "PdfIngest.h"

#include <memory>
#include <string>
#include <vector>

namespace contrava::pdfingest {

// The records of one loaded page, owning every buffer the handed-out records point into.
class PdfPageRecords
{
public:
    struct Piece
    {
        int32_t kind = PDF_PIECE_STRAIGHT;
        std::vector<float> points;
        bool closed = false;
        bool continues = false;
    };

    int32_t documentId = 0;
    std::string cadInfo;

    // Appends a path or clip record; pieces are copied into stable storage.
    void addPath(int32_t type, int32_t paint, uint32_t color, const std::vector<Piece>& pieces);
    void addText(uint32_t color, const std::u16string& text, float x, float y, float height, float angle);
    void addPlain(int32_t type, uint32_t color);

    void beginLayer(const std::u16string& name);
    void endLayer();

    int32_t count() const { return int32_t(m_records.size()); }
    int32_t layerCount() const { return int32_t(m_layers.size()); }
    const PdfWChar* layerName(int32_t index) const;
    // The record at index with its layer name filled in.
    const PdfEntity& entity(int32_t index) const;

private:
    struct PathStore
    {
        std::vector<std::vector<float>> points;
        std::vector<PdfPathPiece> pieces;
        std::vector<PdfPathPiece*> piecePointers;
        PdfPathData data{};
    };
    struct TextStore
    {
        std::u16string text;
        PdfTextData data{};
    };
    struct Record
    {
        PdfEntity entity{};
        int32_t layer = -1;
        std::unique_ptr<PathStore> path;
        std::unique_ptr<TextStore> text;
    };

    Record& append(int32_t type, int32_t paint, uint32_t color);
    int32_t layerIndex(const std::u16string& name);

    std::vector<std::unique_ptr<Record>> m_records;
    std::vector<std::unique_ptr<std::u16string>> m_layers;
    std::vector<int32_t> m_layerStack;
};

} // namespace contrava::pdfingest
