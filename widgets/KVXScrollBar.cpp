/*
 * Both constructors go through setScrollStyle, which fills the shared sheet text from disk when it
 * is still empty and then sets it on the new bar.
 */
#include "KVXScrollBar.h"

#include "KVXUIResource.h"
#include "KVXWidgetsLog.h"

#include <QFile>

QString KVXScrollBar::m_strQSSContent;

KVXScrollBar::KVXScrollBar(QWidget* parent) : QScrollBar(parent)
{
    setScrollStyle();
}

KVXScrollBar::KVXScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setScrollStyle();
}

void KVXScrollBar::setScrollStyle()
{
    if (m_strQSSContent.isEmpty()) {
        QFile file(KVXUIResource::getAppAbsPath() + QStringLiteral("/res/Theme_Default/Qss/ScrollBar.qss"));
        if (file.open(QIODevice::ReadOnly)) {
            m_strQSSContent = QString::fromUtf8(file.readAll());
            file.close();
        } else {
            qCWarning(lcKvxWidgets) << "scroll-bar style missing:" << file.fileName();
        }
    }
    // After a failed read the text is empty, so the bar gets no sheet of its own.
    setStyleSheet(m_strQSSContent);
}
