#pragma once

#include "geometry/Point2d.h"

#include <QString>

class GPdfPage;
class ICadEdo;
struct GPdfExportContext;

// Turns one drawing entity into PDF page objects (a table of handlers by entity type); used by GPdfPage.
class GPdfEntityConverter
{
public:
    GPdfEntityConverter(const GPdfExportContext& context, ICadEdo* edo, bool unshifted);
    void convertInto(GPdfPage& page);

private:
    using Handler = void (GPdfEntityConverter::*)(GPdfPage&);
    static const Handler kHandlers[];

    HarlDiffer::Point2d moved(const HarlDiffer::Point2d& p) const;
    void line(GPdfPage& page);
    void arc(GPdfPage& page);
    void circle(GPdfPage& page);
    void text(GPdfPage& page);
    void hatch(GPdfPage& page);
    void point(GPdfPage& page);

    const GPdfExportContext& m_context;
    ICadEdo* m_edo;
    HarlDiffer::Point2d m_shift;
    QString m_name;
    int m_color = 0;
    int m_lineType = 0;
};
