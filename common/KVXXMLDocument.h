#pragma once

#include "KVXCommonExport.h"
#include "VNLXMLDocument.h"

#include <QList>

class KVXCustomItem;

// Lookups over an XML element tree: find or create children, copy element texts and attributes into a
// named-value item, collect descendants by tag. The helpers work only on the nodes they are given; the
// document is for subclasses to load and read.
class KVXCOMMON_EXPORT KVXXMLDocument
{
public:
    KVXXMLDocument();
    ~KVXXMLDocument();

    // The first child of parent named name, or a new child element of that name.
    VNLXMLNode getOrCreateElement(VNLXMLNode& parent, const QString& name);
    // The first direct child whose node name is name (case-sensitive); a null node when there is none.
    static VNLXMLNode findChildElement(const VNLXMLNode& node, const QString& name);
    // False for a null node; with one child, whether it is an element; else whether there are several.
    bool hasChildElement(const VNLXMLNode& node);
    // Element texts into item by tag name; children with children of their own only when recursive.
    void readElement(const VNLXMLNode& node, bool recursive, KVXCustomItem& item);
    // Appends every attribute of node to item.
    static void readNodeAttr(const VNLXMLNode& node, KVXCustomItem& item);
    // Appends every descendant of node (not node itself) with that tag, in document order.
    static void elementsByTagName(const VNLXMLNode& node, const QString& tagName, QList<VNLXMLNode>& result);

protected:
    VNLXMLDocument m_document;
};
