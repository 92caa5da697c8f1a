#pragma once

#include "KVXPdfViewerExport.h"

#include <QList>
#include <QString>

// One outline entry with its children, which it owns. Held by pointer: a copy would share (and later
// delete) the same children, so there is none.
class KVXPDFVIEWER_EXPORT VNLPdfBookMark
{
public:
    explicit VNLPdfBookMark(const QString& title = QString(), int pageIndex = -1);
    virtual ~VNLPdfBookMark();
    VNLPdfBookMark(const VNLPdfBookMark&) = delete;
    VNLPdfBookMark& operator=(const VNLPdfBookMark&) = delete;

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    int pageIndex() const { return m_pageIndex; }
    void setPageIndex(int pageIndex) { m_pageIndex = pageIndex; }
    // The live child list: callers append new children to it and walk the outline through it.
    QList<VNLPdfBookMark*>& child() { return m_children; }
    const QList<VNLPdfBookMark*>& child() const { return m_children; }

private:
    int m_pageIndex;
    QString m_title;
    QList<VNLPdfBookMark*> m_children;
};
