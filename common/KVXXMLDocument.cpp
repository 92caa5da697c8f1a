/*
 * Finds, creates and reads XML nodes for callers that pass in the nodes to work on. Leaf elements
 * and attributes are copied into a named-value item, while lookups return node handles.
 * hasChildElement() decides what counts as a leaf, and readElement() relies on it at each level.
 */
#include "KVXXMLDocument.h"

#include "KVXCustomItem.h"

KVXXMLDocument::KVXXMLDocument() = default;

KVXXMLDocument::~KVXXMLDocument() = default;

VNLXMLNode KVXXMLDocument::getOrCreateElement(VNLXMLNode& parent, const QString& name)
{
    VNLXMLNode found = findChildElement(parent, name);
    return found.isNull() ? parent.appendChildElement(name) : found;
}

// Children are walked from sibling to sibling: a child by index builds the node's child list anew each time.
VNLXMLNode KVXXMLDocument::findChildElement(const VNLXMLNode& node, const QString& name)
{
    for (QDomNode child = node.domNode().firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeName() == name)
            return VNLXMLNode(child);
    }
    return VNLXMLNode();
}

bool KVXXMLDocument::hasChildElement(const VNLXMLNode& node)
{
    if (node.isNull())
        return false;
    // An element holding just its text has one child, the text node, and counts as a leaf. With
    // two or more children their kinds are not looked at.
    const int count = node.childCount();
    if (count == 1)
        return node.child(0).isElement();
    return count > 1;
}

void KVXXMLDocument::readElement(const VNLXMLNode& node, bool recursive, KVXCustomItem& item)
{
    if (node.isNull())
        return;
    // A leaf is stored under its own tag, so a caller may pass a single value element as well as a
    // parent.
    if (!hasChildElement(node)) {
        item.setAsString(node.tagName(), node.value());
        return;
    }
    for (int i = 0; i < node.childCount(); ++i) {
        const VNLXMLNode child = node.child(i);
        // Texts and comments between elements carry no name to store them under.
        if (!child.isElement())
            continue;
        if (!hasChildElement(child))
            item.setAsString(child.tagName(), child.value());
        else if (recursive)
            readElement(child, recursive, item);
    }
}

void KVXXMLDocument::readNodeAttr(const VNLXMLNode& node, KVXCustomItem& item)
{
    for (int i = 0; i < node.attributeCount(); ++i) {
        const VNLXMLNode attribute = node.attribute(i);
        if (!attribute.isNull())
            item.append(attribute.nodeName(), attribute.value());
    }
}

void KVXXMLDocument::elementsByTagName(const VNLXMLNode& node, const QString& tagName,
                                       QList<VNLXMLNode>& result)
{
    for (QDomNode dom = node.domNode().firstChild(); !dom.isNull(); dom = dom.nextSibling()) {
        const VNLXMLNode child(dom);
        // Appending before descending gives document order. A match is searched too, so elements
        // of the same tag nested in it are found. The result list is not cleared first.
        if (child.tagName() == tagName)
            result.append(child);
        if (dom.hasChildNodes())
            elementsByTagName(child, tagName, result);
    }
}
