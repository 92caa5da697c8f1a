#pragma once

#include <QLabel>

// A note across a file view, under its middle (below the open button): white text on a dark band, shown
// while it has a text. It keeps its place when the view is resized.
class FileViewNote : public QLabel
{
    Q_OBJECT
public:
    explicit FileViewNote(QWidget* view);

    // Shows the text; an empty one hides the note.
    void say(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
};
