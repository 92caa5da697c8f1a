#pragma once

#include "ForgeDocument.h"
#include "ForgeTextRuns.h"

#include <set>
#include <string>
#include <vector>

namespace contrava::pdfforge {

// The content stream of one page and the resources it names: fonts /F<index> (and /FB, the fallback
// font, when `fallbackChars` is not empty), images /Im<n> (in `images` order) and layers /OC<index>.
struct PageContent
{
    std::string stream;
    std::set<int> fonts;
    std::set<char16_t> cjkCodes;      // the codes shown with the CJK font
    std::set<char32_t> fallbackChars; // the characters shown with the fallback font
    std::vector<int32_t> images;
    std::set<int> layers;
};

// Writes a page's objects as PDF content operators (m l c h, S f B, w d, RG rg, BT Tf Tm Tj ET, cm Do),
// setting graphics state only where it changes and bracketing each run of one layer with BDC / EMC.
class ForgeContentWriter
{
public:
    explicit ForgeContentWriter(const ForgeDocument& document);
    PageContent write(const ForgePage& page);

private:
    void number(float v);
    void op(const char* text);
    void setLayer(int layer);
    void setStrokeColor(const float rgb[3]);
    void setFillColor(const float rgb[3]);
    void setLineWidth(float width);
    void setDash(const std::vector<float>& dash);
    void path(const ForgeObject& object);
    void text(const ForgeObject& object);
    void image(const ForgeObject& object, int32_t handle);
    void textRun(const TextRun& run, bool cjk);

    const ForgeDocument& m_document;
    PageContent m_out;
    int m_layer = -1;
    float m_stroke[3] = {0, 0, 0};
    float m_fill[3] = {0, 0, 0};
    float m_width = 1.0f;
    std::vector<float> m_dash;
};

} // namespace contrava::pdfforge
