#pragma once

// The largest row and column span of the cells of a row.
struct KVXFRXMLSpan
{
    int rowSpan = 0;
    int colSpan = 0;
};
