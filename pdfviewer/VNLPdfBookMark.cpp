/*
 * Creates an outline entry and, on destruction, deletes its whole subtree.
 */
#include "VNLPdfBookMark.h"

VNLPdfBookMark::VNLPdfBookMark(const QString& title, int pageIndex) : m_pageIndex(pageIndex), m_title(title)
{
}

VNLPdfBookMark::~VNLPdfBookMark()
{
    qDeleteAll(m_children);
}
