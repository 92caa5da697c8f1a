#pragma once

#include "HarlLibExport.h"

#include "geometry/Box2d.h"

#include <QString>

#include <cstdint>

class GPdfForgeLibrary;
struct GPdfTransform;

// Where an object writes itself: a page of a document of the PDF writer, and the calls to make.
struct HARLLIB_EXPORT GPdfPageTarget
{
    int32_t document = 0;
    int32_t page = 0;
    GPdfForgeLibrary* library = nullptr; // null: the real library
    GPdfForgeLibrary* calls() const;
};

// A page object of the PDF export: made from a drawing entity, owned by the page that holds it and written
// once into the PDF page.
class HARLLIB_EXPORT GPdfObject
{
public:
    // A colour of 0xFFFFFF (white on the dark drawing background) is kept as black for the white page.
    GPdfObject(const QString& name, int color);
    virtual ~GPdfObject();
    GPdfObject(const GPdfObject&) = delete;
    GPdfObject& operator=(const GPdfObject&) = delete;

    // The object's box in drawing coordinates.
    virtual HarlDiffer::Box2d getBox() const = 0;
    // Adds the object to the page; the handle of the PDF object it made.
    virtual int32_t write(const GPdfPageTarget& target, const GPdfTransform& transform) = 0;

    const QString& name() const { return m_name; }
    int color() const { return m_color; }

protected:
    // The name as the zero-terminated UTF-16 the library takes.
    const char16_t* wideName() const;

private:
    QString m_name;
    int m_color;
};
