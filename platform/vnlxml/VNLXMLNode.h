#pragma once

#include "VNLXMLExport.h"

#include <QDomNode>
#include <QString>

// A node of an XML document, held by value; copies refer to the same node. A missing node is null.
class VNLXML_EXPORT VNLXMLNode
{
public:
    VNLXMLNode();
    explicit VNLXMLNode(const QDomNode& node);

    bool isNull() const;
    bool isElement() const;
    bool hasChildNodes() const;
    // Child nodes of every kind (elements, texts, comments ...), in document order.
    int childCount() const;
    VNLXMLNode child(int index) const;
    // The DOM node name ("#text" for a text node).
    QString nodeName() const;
    // The tag of an element; empty for other nodes.
    QString tagName() const;
    // The text of an element (its text content), the value of any other node.
    QString value() const;

    int attributeCount() const;
    // Attribute nodes: nodeName() is the attribute's name and value() its value.
    VNLXMLNode attribute(int index) const;
    QString attribute(const QString& name, const QString& defaultValue = QString()) const;
    void setAttribute(const QString& name, const QString& value);

    // Adds a new child element at the end and returns it; null when this node is no element or document.
    VNLXMLNode appendChildElement(const QString& name);
    void setText(const QString& text);

    const QDomNode& domNode() const { return m_node; }

private:
    QDomNode m_node;
};
