#pragma once

#include "HarlLibExport.h"

#include "geometry/Box2d.h"

#include <memory>
#include <vector>

class GPdfDocWriter;
class GPdfObject;
class ICadEdo;
struct GPdfExportContext;

// One page of a PDF export: the page objects made from entities, in the order they were added, and the
// page size (points).
class HARLLIB_EXPORT GPdfPage
{
public:
    GPdfPage(double width, double height);
    ~GPdfPage();
    GPdfPage(const GPdfPage&) = delete;
    GPdfPage& operator=(const GPdfPage&) = delete;

    // The box of all objects; the null box for a page without objects.
    HarlDiffer::Box2d getBox() const;
    // Converts one entity into page objects; shifted (unshifted false) moves every point by (dx, dy).
    void addEntity(const GPdfExportContext& context, ICadEdo* edo, bool unshifted);
    // Takes ownership.
    void addObject(GPdfObject* object);
    // Adds the page to the writer's document, writes every object and the page's CAD information.
    void write(GPdfDocWriter& writer);

    double width() const { return m_width; }
    double height() const { return m_height; }
    const std::vector<std::unique_ptr<GPdfObject>>& objects() const { return m_objects; }

private:
    std::vector<std::unique_ptr<GPdfObject>> m_objects;
    double m_width;
    double m_height;
};

using GPdfPageList = std::vector<std::unique_ptr<GPdfPage>>;

// Appends a new empty page of the given size.
HARLLIB_EXPORT GPdfPage* addPage(GPdfPageList& pages, double width, double height);
