#pragma once

#include <QLabel>

// A note across a file view, under its middle (below the open button) or along its bottom edge (over a
// result, where it hides least): white text on a dark band, shown while it has a text. It keeps its place
// when the view is resized.
class FileViewNote : public QLabel
{
    Q_OBJECT
public:
    enum Place : int
    {
        UnderMiddle = 0,
        AtBottom = 1
    };
    explicit FileViewNote(QWidget* view, Place place = UnderMiddle);

    // Shows the text; an empty one hides the note.
    void say(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    Place m_place = UnderMiddle;
};
