#include "results/HDXmlUtil.h"

#include <QDateTime>
#include <QDomNode>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>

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
    QDomElement old = getOrCreateChild(parent, tag, doc);
    QDomElement fresh = doc.createElement(tag);
    fresh.appendChild(doc.createTextNode(text));
    parent.replaceChild(fresh, old);
}

HDXmlUtil::LoadResult HDXmlUtil::loadDocument(QDomDocument doc, const QString& path)
{
    while (!doc.firstChild().isNull())
        doc.removeChild(doc.firstChild());

    QFile file(path);
    if (!file.exists())
        return Missing;
    if (!file.open(QIODevice::ReadOnly))
        return Damaged;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Damaged;
    if (bytes.trimmed().isEmpty())
        return Loaded;
    if (!doc.setContent(bytes)) {
        // A failed parse may leave a partial tree behind.
        while (!doc.firstChild().isNull())
            doc.removeChild(doc.firstChild());
        return Damaged;
    }
    return Loaded;
}

bool HDXmlUtil::saveDocument(const QDomDocument& doc, const QString& path, QString* error)
{
    return saveBytes(documentBytes(doc), path, error);
}

QByteArray HDXmlUtil::documentBytes(const QDomDocument& doc)
{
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
    if (!info.exists() && !info.isSymLink())
        return path;
    // A folder in the file's place is never copied.
    if (info.isDir())
        return QString();
    const QString base = path + ".damaged-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss");
    QString target = base;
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
    const qint32 v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}
