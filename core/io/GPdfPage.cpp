/*
 * Collects page objects and writes them out as one PDF page. Entities go through a converter that
 * is given the page to fill. Writing fits the box of everything collected into the page, so all
 * objects have to be added before write is called.
 */
#include "io/GPdfPage.h"

#include "io/GPdfDocWriter.h"
#include "io/GPdfEntityConverter.h"
#include "io/GPdfForgeLibrary.h"
#include "io/GPdfObject.h"
#include "io/GPdfTransform.h"

#include <sstream>

GPdfPage::GPdfPage(double width, double height) : m_width(width), m_height(height) {}

GPdfPage::~GPdfPage() = default;

HarlDiffer::Box2d GPdfPage::getBox() const
{
    HarlDiffer::Box2d box;
    for (const auto& object : m_objects)
        box.MergeBox(object->getBox());
    return box;
}

void GPdfPage::addEntity(const GPdfExportContext& context, ICadEdo* edo, bool unshifted)
{
    GPdfEntityConverter(context, edo, unshifted).convertInto(*this);
}

void GPdfPage::addObject(GPdfObject* object)
{
    if (object)
        m_objects.emplace_back(object);
}

void GPdfPage::write(GPdfDocWriter& writer)
{
    GPdfForgeLibrary* pdf = writer.library();
    const int32_t page = pdf->addPage(writer.document(), float(m_width), float(m_height));
    writer.setPage(page);
    // One transform serves the whole page, so the objects keep their places relative to each
    // other.
    const GPdfTransform transform = GPdfTransform::fit(m_width, m_height, getBox());
    const GPdfPageTarget target{writer.document(), page, pdf};
    for (const auto& object : m_objects)
        object->write(target, transform);
    // Default stream formatting, six significant digits, as the PDF import reads it back.
    std::ostringstream info;
    // The classic locale keeps the decimal separator a point whatever the global locale is, as in
    // LineWidthScale=0.35375.
    info.imbue(std::locale::classic());
    info << "ScaleFactor=" << transform.scale << ";LineWidthScale=" << transform.lineWidthScale;
    const std::u16string wide = QString::fromStdString(info.str()).toStdU16String();
    pdf->setCadInfo(page, wide.c_str());
}

GPdfPage* addPage(GPdfPageList& pages, double width, double height)
{
    pages.push_back(std::make_unique<GPdfPage>(width, height));
    // The list holds pointers to the pages, so this one stays valid when the list grows, until its
    // page is removed.
    return pages.back().get();
}
