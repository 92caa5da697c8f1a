#pragma once

// The private name under a page's /PieceInfo that holds the drawing's CAD information (/Private). The PDF
// writer stores it there and the PDF reader reads it back, so both take it from here.
#define PDF_CAD_INFO_KEY "ContravaCadInfo"
