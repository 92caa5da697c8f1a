/*
 * Sets the inherited reader to expect no text alignment points or hatch patterns.
 */
#include "results/GEdoItemsTable_11.h"

GEdoItemsTable_11::GEdoItemsTable_11(GProjectContext* context) : GEdoItemsTable_12(context)
{
    m_version11 = true;
}

int GEdoItemsTable_11::write(QIODevice*)
{
    return TableNotImplemented;
}
