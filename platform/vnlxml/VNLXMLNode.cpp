/*
 * Passes tree access through to a QDomNode and wraps each node it returns again. Calls on a node
 * of the wrong kind do not fail loudly: readers give empty or default values, and writers do
 * nothing or return a null node.
 */
#include "VNLXMLNode.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>

VNLXMLNode::VNLXMLNode() = default;

VNLXMLNode::VNLXMLNode(const QDomNode& node) : m_node(node) {}

bool VNLXMLNode::isNull() const
{
    return m_node.isNull();
}

bool VNLXMLNode::isElement() const
{
    return m_node.isElement();
}

bool VNLXMLNode::hasChildNodes() const
{
    return m_node.hasChildNodes();
}

int VNLXMLNode::childCount() const
{
    return m_node.childNodes().count();
}

VNLXMLNode VNLXMLNode::child(int index) const
{
    return VNLXMLNode(m_node.childNodes().item(index));
}

QString VNLXMLNode::nodeName() const
{
    return m_node.nodeName();
}

QString VNLXMLNode::tagName() const
{
    return m_node.isElement() ? m_node.toElement().tagName() : QString();
}

QString VNLXMLNode::value() const
{
    // text() joins the text of nested elements too: for <a>x<b>y</b></a> it gives "xy".
    return m_node.isElement() ? m_node.toElement().text() : m_node.nodeValue();
}

int VNLXMLNode::attributeCount() const
{
    return m_node.attributes().count();
}

VNLXMLNode VNLXMLNode::attribute(int index) const
{
    return VNLXMLNode(m_node.attributes().item(index));
}

QString VNLXMLNode::attribute(const QString& name, const QString& defaultValue) const
{
    // On a node that is no element, toElement() is null and the default comes back.
    return m_node.toElement().attribute(name, defaultValue);
}

void VNLXMLNode::setAttribute(const QString& name, const QString& value)
{
    if (m_node.isElement())
        m_node.toElement().setAttribute(name, value);
}

VNLXMLNode VNLXMLNode::appendChildElement(const QString& name)
{
    if (!m_node.isElement() && !m_node.isDocument())
        return VNLXMLNode();
    QDomDocument owner = m_node.isDocument() ? m_node.toDocument() : m_node.ownerDocument();
    return VNLXMLNode(m_node.appendChild(owner.createElement(name)));
}

void VNLXMLNode::setText(const QString& text)
{
    if (!m_node.isElement())
        return;
    // All children go, nested elements included, so the new text becomes the only content.
    while (m_node.hasChildNodes())
        m_node.removeChild(m_node.firstChild());
    m_node.appendChild(m_node.ownerDocument().createTextNode(text));
}
