/*
 * Declares a replacement for the PDF writer interface that keeps a log of calls in memory, so that
 * tests can check what an export asked for and in which order. Arguments are sorted by type into
 * the lists of a ForgeCall, and their position there follows the parameter order of the method.
 */
#pragma once

#include "io/GPdfForgeLibrary.h"

#include <QString>

#include <string>
#include <vector>

// One call into the PDF writer library as the export made it.
struct ForgeCall
{
    // The method name exactly as declared, which is what named() compares.
    std::string name;
    // Handles come first, then other integers: setColor logs object, red, green, blue.
    std::vector<int32_t> ints;
    std::vector<float> floats;
    // The call's wide string; empty when the call has none or got null.
    QString text;
    // Filled by setDocumentInfo alone.
    std::string key;
};

// A PDF writer library that records every call and hands out increasing handles.
class RecordingForge : public GPdfForgeLibrary
{
public:
    std::vector<ForgeCall> calls;
    // What saveDocument returns; set it before the export runs to change the outcome.
    int32_t saveResult = 1;

    // The calls of that name, in order.
    std::vector<ForgeCall> named(const std::string& name) const;
    // The names of all calls, in order.
    std::vector<std::string> names() const;

    int32_t createDocument() override;
    void releaseDocument(int32_t document) override;
    int32_t addPage(int32_t document, float width, float height) override;
    int32_t setCadInfo(int32_t page, const PdfWChar* info) override;
    int32_t setDocumentInfo(int32_t document, const char* key, const PdfWChar* value) override;
    int32_t saveDocument(int32_t document, const PdfWChar* path) override;
    int32_t newPath(int32_t page, const PdfWChar* name) override;
    int32_t moveTo(int32_t path, float x, float y) override;
    int32_t lineTo(int32_t path, float x, float y) override;
    int32_t bezierTo(int32_t path, float x1, float y1, float x2, float y2, float x3, float y3) override;
    int32_t closePath(int32_t path, float x, float y) override;
    int32_t setFillStroke(int32_t path, int32_t mode) override;
    int32_t setColor(int32_t object, int32_t red, int32_t green, int32_t blue) override;
    int32_t setDashArray(int32_t path, int32_t count, const float* values) override;
    int32_t setLineWidth(int32_t path, float width) override;
    int32_t insert2Page(int32_t page, int32_t object) override;
    int32_t newText(int32_t page, const PdfWChar* name) override;
    int32_t setFont(int32_t document, int32_t text, const PdfWChar* font, float size, int32_t flags) override;
    int32_t setMatrix(int32_t object, float a, float b, float c, float d, float e, float f) override;
    int32_t setText(int32_t document, int32_t text, const PdfWChar* string) override;
    int32_t newImage(int32_t document) override;
    int32_t loadJpegFile(int32_t page, int32_t image, const PdfWChar* path) override;

private:
    int32_t record(ForgeCall call, int32_t result = 1);
    // The last handle given out. Starting at 100 keeps handles apart from the plain result 1.
    int32_t m_next = 100;
};
