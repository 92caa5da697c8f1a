#pragma once

#include "VNLPdfText.h"

#include <QList>

// The words of one page; pageIndex is -1 when the page could not be loaded.
struct VNLPdfTextPage
{
    int pageIndex = -1;
    QList<VNLPdfText> words;
};
