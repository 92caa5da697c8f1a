#pragma once

#include <QDomElement>
#include <QStringList>

// The tag names of an element's children, in document order.
inline QStringList childTags(const QDomElement& e)
{
    QStringList tags;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        tags << c.tagName();
    return tags;
}
