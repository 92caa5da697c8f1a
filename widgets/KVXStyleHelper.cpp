/*
 * Reads a skin's sheet from disk, adapts its url paths to the skin and sets it on the whole
 * application or on one widget. Both setStyle overloads go through loadSheet and then record the
 * name in one shared field, whichever target was styled. currentStyle hands that name back, so a
 * caller can apply the same skin again.
 */
#include "KVXStyleHelper.h"

#include "KVXUIResource.h"
#include "KVXWidgetsLog.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QFile>
#include <QPalette>
#include <QWidget>

KVXStyleHelper::KVXStyleHelper() = default;
KVXStyleHelper::~KVXStyleHelper() = default;
KVXStyleHelper::KVXStyleHelper(const KVXStyleHelper& other) = default;
KVXStyleHelper& KVXStyleHelper::operator=(const KVXStyleHelper& other) = default;

KVXStyleHelper* KVXStyleHelper::getInstance()
{
    // A function-local static is built exactly once, even when threads race for it; it lives to the end.
    static KVXStyleHelper* const instance = new KVXStyleHelper;
    return instance;
}

// Writes to *sheet only on success. A failure clears m_currentStyle, while the target keeps the
// sheet it already has.
bool KVXStyleHelper::loadSheet(const QString& name, QString* sheet)
{
    // Without a program folder the path would start at the file-system root: never read a skin from there.
    if (KVXUIResource::getAppAbsPath().isEmpty()) {
        qCWarning(lcKvxWidgets) << "skin" << name << "not loaded: the program folder is unknown";
        m_currentStyle.clear();
        return false;
    }
    const QString path = KVXUIResource::getQssAbsPath(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcKvxWidgets) << "skin style sheet not found:" << path;
        m_currentStyle.clear();
        return false;
    }
    QString text = QString::fromLocal8Bit(file.readAll());
    *sheet = KVXUIResource::formatQssUrlPath(text, name);
    return true;
}

void KVXStyleHelper::setStyle(const QString& name)
{
    QString sheet;
    if (!loadSheet(name, &sheet))
        return;
    qApp->setStyleSheet(sheet);
    // Qt works out the other palette colours from this one button colour.
    QApplication::setPalette(QPalette(QColor(QStringLiteral("#F0F0F0"))));
    m_currentStyle = name;
}

void KVXStyleHelper::setStyle(QWidget* widget, const QString& name)
{
    if (!widget)
        return;
    QString sheet;
    if (!loadSheet(name, &sheet))
        return;
    widget->setStyleSheet(sheet);
    m_currentStyle = name;
}

QString KVXStyleHelper::currentStyle()
{
    return m_currentStyle;
}

// Uses only the two sizes: a 400 x 300 widget on a 1920 x 1080 desktop goes to 960 - 200 = 760,
// 540 - 150 = 390.
void KVXStyleHelper::FormInCenter(QWidget* widget)
{
    if (!widget)
        return;
    const QRect desk = QApplication::desktop()->geometry();
    const QRect own = widget->geometry();
    widget->move(desk.width() / 2 - own.width() / 2, desk.height() / 2 - own.height() / 2);
}
