#include "workspaces/shared/FileViewNote.h"

#include <QEvent>

FileViewNote::FileViewNote(QWidget* view, Place place) : QLabel(view), m_place(place)
{
    setObjectName(QStringLiteral("fileViewNote"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("background-color:rgba(0, 0, 0, 170); color:white; padding:6px;"));
    // Over a view on the dark background role a label writes in the light role, which the sheet's colour
    // does not set: the text would be dark on the dark band.
    setForegroundRole(QPalette::WindowText);
    hide();
    view->installEventFilter(this);
}

void FileViewNote::say(const QString& text)
{
    setText(text);
    setVisible(!text.isEmpty());
    if (!text.isEmpty()) {
        place();
        raise();
    }
}

bool FileViewNote::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize && !isHidden())
        place();
    return QLabel::eventFilter(watched, event);
}

void FileViewNote::place()
{
    const QWidget* view = parentWidget();
    const int wanted = heightForWidth(view->width());
    const int height = wanted > 0 ? wanted : sizeHint().height();
    const int bottom = qMax(0, view->height() - height);
    setGeometry(0, m_place == AtBottom ? bottom : qMin(view->height() / 2 + 48, bottom), view->width(),
                height);
}
