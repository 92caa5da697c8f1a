/*
 * Wraps one QDomDocument for loading, building and saving XML. Both load functions replace the
 * content and report failure through m_error, with line and column for a parse error, while a
 * failed saveToFile gives only false. saveToFile writes the text that toText builds, and the node
 * getters hand out VNLXMLNode handles onto the same tree.
 */
#include "VNLXMLDocument.h"

#include <QFile>
#include <QSaveFile>

VNLXMLDocument::VNLXMLDocument() = default;

bool VNLXMLDocument::loadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        clear();
        m_error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (!m_document.setContent(&file, &message, &line, &column)) {
        // A failed parse may leave partial content, so it is dropped before the message is stored.
        clear();
        m_error = QStringLiteral("%1:%2:%3: %4").arg(fileName).arg(line).arg(column).arg(message);
        return false;
    }
    m_error.clear();
    return true;
}

bool VNLXMLDocument::loadFromText(const QString& text)
{
    QString message;
    int line = 0;
    int column = 0;
    if (!m_document.setContent(text, &message, &line, &column)) {
        clear();
        m_error = QStringLiteral("%1:%2: %3").arg(line).arg(column).arg(message);
        return false;
    }
    m_error.clear();
    return true;
}

bool VNLXMLDocument::saveToFile(const QString& fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = toText().toUtf8();
    // The UTF-8 bytes are counted, not the characters, because one character can take several
    // bytes.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString VNLXMLDocument::toText() const
{
    QString text = m_document.toString(1);
    // A declaration already in the tree is kept, so the text never gets two.
    if (!text.startsWith(QLatin1String("<?xml")))
        text.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    return text;
}

void VNLXMLDocument::clear()
{
    // m_error is untouched, so the failed loads can set it after this call.
    m_document = QDomDocument();
}

bool VNLXMLDocument::isEmpty() const
{
    return m_document.documentElement().isNull();
}

VNLXMLNode VNLXMLDocument::documentElement() const
{
    return VNLXMLNode(m_document.documentElement());
}

VNLXMLNode VNLXMLDocument::createRoot(const QString& name)
{
    m_document = QDomDocument();
    return VNLXMLNode(m_document.appendChild(m_document.createElement(name)));
}

VNLXMLNode VNLXMLDocument::documentNode() const
{
    return VNLXMLNode(m_document);
}

QString VNLXMLDocument::errorString() const
{
    return m_error;
}
