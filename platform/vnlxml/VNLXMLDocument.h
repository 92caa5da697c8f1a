#pragma once

#include "VNLXMLNode.h"

#include <QDomDocument>

// An XML document. A failed load leaves it empty and keeps the reason in errorString().
class VNLXML_EXPORT VNLXMLDocument
{
public:
    VNLXMLDocument();

    bool loadFromFile(const QString& fileName);
    bool loadFromText(const QString& text);
    // Written atomically, UTF-8 with an XML declaration.
    bool saveToFile(const QString& fileName) const;
    QString toText() const;
    void clear();
    bool isEmpty() const;

    // The root element; null for an empty document.
    VNLXMLNode documentElement() const;
    // Replaces the whole content by a root element of that name and returns it.
    VNLXMLNode createRoot(const QString& name);
    // The document itself as a node (to walk from the top).
    VNLXMLNode documentNode() const;
    QString errorString() const;

private:
    QDomDocument m_document;
    QString m_error;
};
