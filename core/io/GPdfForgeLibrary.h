#pragma once

#include "HarlLibExport.h"

#include "PdfForge.h"

#include <QString>

#include <cstdint>

// The calls into the PDF writer library that the PDF export makes, one virtual method per library call,
// plus the small helpers built on them (colour rule, dash by index, guarded document information). The
// default forwards to the library; tests put a recording fake in its place.
class HARLLIB_EXPORT GPdfForgeLibrary
{
public:
    GPdfForgeLibrary() = default;
    virtual ~GPdfForgeLibrary();
    GPdfForgeLibrary(const GPdfForgeLibrary&) = delete;
    GPdfForgeLibrary& operator=(const GPdfForgeLibrary&) = delete;

    // The process-wide instance that calls the library itself.
    static GPdfForgeLibrary* real();

    virtual int32_t createDocument();
    virtual void releaseDocument(int32_t document);
    virtual int32_t addPage(int32_t document, float width, float height);
    virtual int32_t setCadInfo(int32_t page, const PdfWChar* info);
    virtual int32_t setDocumentInfo(int32_t document, const char* key, const PdfWChar* value);
    virtual int32_t saveDocument(int32_t document, const PdfWChar* path);
    virtual int32_t newPath(int32_t page, const PdfWChar* name);
    virtual int32_t moveTo(int32_t path, float x, float y);
    virtual int32_t lineTo(int32_t path, float x, float y);
    virtual int32_t bezierTo(int32_t path, float x1, float y1, float x2, float y2, float x3, float y3);
    virtual int32_t closePath(int32_t path, float x, float y);
    virtual int32_t setFillStroke(int32_t path, int32_t mode);
    virtual int32_t setColor(int32_t object, int32_t red, int32_t green, int32_t blue);
    virtual int32_t setDashArray(int32_t path, int32_t count, const float* values);
    virtual int32_t setLineWidth(int32_t path, float width);
    virtual int32_t insert2Page(int32_t page, int32_t object);
    virtual int32_t newText(int32_t page, const PdfWChar* name);
    virtual int32_t setFont(int32_t document, int32_t text, const PdfWChar* font, float size, int32_t flags);
    virtual int32_t setMatrix(int32_t object, float a, float b, float c, float d, float e, float f);
    virtual int32_t setText(int32_t document, int32_t text, const PdfWChar* string);
    virtual int32_t newImage(int32_t document);
    virtual int32_t loadJpegFile(int32_t page, int32_t image, const PdfWChar* path);

    // Red, green and blue of a drawing colour: 0x00RRGGBB, or for a negative value the default system
    // colour whose index is the low byte.
    static void colorComponents(int color, int rgb[3]);
    // setColor with the components of a drawing colour.
    void setDrawingColor(int32_t object, int color);
    // Dash by index: 1: 2, 4; 2: 5, 2, 2, 2; 3: 5, 2, 2, 2, 2, 2; any other: 3, 3.
    void setDashByIndex(int32_t path, int index);
    // One document information entry, only when there is a document.
    void setDocumentInfoEntry(int32_t document, const char* key, const QString& value);
};
