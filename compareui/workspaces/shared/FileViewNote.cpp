#include "workspaces/shared/FileViewNote.h"

#include <QEvent>

FileViewNote::FileViewNote(QWidget* view) : QLabel(view)
{
    setObjectName(QStringLiteral("fileViewNote"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("background-color:rgba(0, 0, 0, 170); color:white; padding:6px;"));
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
    const int height = heightForWidth(view->width());
    setGeometry(0, qMin(view->height() / 2 + 48, qMax(0, view->height() - height)), view->width(),
                height > 0 ? height : sizeHint().height());
}
