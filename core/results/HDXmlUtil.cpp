/*
 * Moves XML between files and DOM trees with a limit on nesting in both directions. On reading,
 * the bytes pass a streaming depth check before the DOM parses them; on writing, the tree is
 * checked, serialized to memory and handed to QSaveFile. Replacing a damaged file takes the same
 * writing path, but only after the old file has been copied. The functions keep no state between
 * calls.
 */
#include "results/HDXmlUtil.h"

#include <QDateTime>
#include <QDomNode>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamReader>

QDomElement HDXmlUtil::getOrCreateChild(QDomElement parent, const QString& tag, QDomDocument doc)
{
    if (parent.isNull())
        return QDomElement();
    QDomElement child = parent.firstChildElement(tag);
    if (child.isNull()) {
        child = doc.createElement(tag);
        parent.appendChild(child);
    }
    return child;
}

void HDXmlUtil::setElementText(const QString& tag, QDomElement parent, QDomDocument doc, const QString& text)
{
    if (parent.isNull())
        return;
    // Creating a missing child first gives replaceChild a node to replace, so new and existing
    // tags take one path. Attributes of the old element are lost, and handles to it no longer
    // point into the tree.
    QDomElement old = getOrCreateChild(parent, tag, doc);
    QDomElement fresh = doc.createElement(tag);
    fresh.appendChild(doc.createTextNode(text));
    parent.replaceChild(fresh, old);
}

HDXmlUtil::LoadResult HDXmlUtil::loadDocument(QDomDocument doc, const QString& path, QString* error)
{
    // The handle is passed by value but shares its tree, so removing the nodes empties the
    // caller's document; assigning a new QDomDocument would only rebind this parameter.
    while (!doc.firstChild().isNull())
        doc.removeChild(doc.firstChild());

    QFile file(path);
    if (!file.exists())
        return Missing;
    auto damaged = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("The file %1 cannot be read: %2").arg(path, why);
        return Damaged;
    };
    if (!file.open(QIODevice::ReadOnly))
        return damaged(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return damaged(file.errorString());
    // The parser would report a blank file as an error, so it is accepted here as an empty
    // document.
    if (bytes.trimmed().isEmpty())
        return Loaded;
    // Before the DOM sees it: its recursive parse is what a deeply nested file overflows.
    QString why;
    if (tooDeep(bytes, &why))
        return damaged(why);
    QString message;
    int line = 0;
    if (!doc.setContent(bytes, &message, &line)) {
        // A failed parse may leave a partial tree behind.
        while (!doc.firstChild().isNull())
            doc.removeChild(doc.firstChild());
        return damaged(QStringLiteral("%1 at line %2").arg(message).arg(line));
    }
    return Loaded;
}

bool HDXmlUtil::tooDeep(const QByteArray& xml, QString* error)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The depth grows only on start tags, as && stops at any other token. The root counts as
        // 1, so 256 nested levels pass and the 257th start tag is refused.
        if (token == QXmlStreamReader::StartElement && ++depth > MaxDepth) {
            if (error)
                *error = QStringLiteral("its elements nest deeper than %1 levels (line %2)")
                             .arg(MaxDepth)
                             .arg(reader.lineNumber());
            return true;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // atEnd is also true after a parse error, so the loop ending does not yet mean the text was
    // well-formed.
    if (reader.hasError()) {
        if (error)
            *error = QStringLiteral("%1 at line %2").arg(reader.errorString()).arg(reader.lineNumber());
        return true;
    }
    return false;
}

bool HDXmlUtil::tooDeep(const QDomDocument& doc)
{
    // Depth-first through the siblings and parents the nodes link to, without a stack of our own.
    int depth = 0;
    // Here depth counts the steps below the document's top level: the root has 0, so an element at
    // 256 is the 257th level, the same limit as in the streaming check.
    QDomNode node = doc.firstChild();
    while (!node.isNull()) {
        if (node.isElement() && depth + 1 > MaxDepth)
            return true;
        if (!node.firstChild().isNull()) {
            node = node.firstChild();
            ++depth;
            continue;
        }
        // Climbs until a node has a next sibling. At depth 0 there is no parent left to try, and a
        // null sibling then ends the walk.
        while (node.nextSibling().isNull() && depth > 0) {
            node = node.parentNode();
            --depth;
        }
        node = node.nextSibling();
    }
    return false;
}

bool HDXmlUtil::saveDocument(const QDomDocument& doc, const QString& path, QString* error)
{
    // Checked before serializing, because documentBytes gives no bytes for such a tree and
    // saveBytes would then replace the file with an empty one.
    if (tooDeep(doc)) {
        if (error)
            *error = QStringLiteral("The document for %1 nests its elements deeper than %2 levels; it is not "
                                    "written.")
                         .arg(path)
                         .arg(MaxDepth);
        return false;
    }
    return saveBytes(documentBytes(doc), path, error);
}

QByteArray HDXmlUtil::documentBytes(const QDomDocument& doc)
{
    // QDomDocument::save recurses once per level.
    if (tooDeep(doc))
        return QByteArray();
    QByteArray bytes;
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    stream.setCodec("UTF-8");
    doc.save(stream, 4, QDomNode::EncodingFromTextStream);
    stream.flush();
    return bytes;
}

bool HDXmlUtil::saveBytes(const QByteArray& bytes, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        // After cancelWriting, commit discards the temporary file and leaves the target as it was.
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString HDXmlUtil::keepAside(const QString& path)
{
    const QFileInfo info(path);
    // exists follows links and is false for a dangling one. Such a link goes on to the copy, which
    // fails, so the caller gets an empty name instead of "nothing to keep".
    if (!info.exists() && !info.isSymLink())
        return path;
    // A folder in the file's place is never copied.
    if (info.isDir())
        return QString();
    const QString base = path + ".damaged-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss");
    QString target = base;
    // A second copy within the same second ends in "-2", the next in "-3".
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = base + "-" + QString::number(n);
    // A copy: the damaged file itself stays in place until the new one replaces it.
    return QFile::copy(path, target) ? target : QString();
}

bool HDXmlUtil::replaceDamaged(const QDomDocument& doc, const QString& path, QString* keptAside,
                               QString* error)
{
    const QString aside = keepAside(path);
    if (aside.isEmpty()) {
        if (error)
            *error = QStringLiteral("The damaged file %1 could not be copied aside.").arg(path);
        return false;
    }
    if (!saveDocument(doc, path, error)) {
        // When nothing was there to copy, aside is the document's own path and must not be
        // removed.
        if (aside != path)
            QFile::remove(aside);
        return false;
    }
    if (keptAside && aside != path)
        *keptAside = aside;
    return true;
}

QString HDXmlUtil::doubleText(double value)
{
    // Gives 0.1 as "0.1", not as a long run of digits.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

double HDXmlUtil::textDouble(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

qint32 HDXmlUtil::textInt(const QString& text)
{
    bool ok = false;
    // Text such as "12.5" or a number beyond 32 bits fails to convert and so gives 0.
    const qint32 v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}
