#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class DrawingReadPage;
class ImageFileViewWidget;
class QHBoxLayout;

// Over the overlay while a file view reads a picture: the read's page, with its progress and Cancel, as the
// view shows it once the read lasts, so that a read shows whatever views the window has on screen. One page
// per read under way, side by side in the order of the views; hidden while there is none. The pages only
// show the reads, which stay the views' own: Cancel asks the view to stop its read.
class ImageReadCover : public QWidget
{
    Q_OBJECT
public:
    explicit ImageReadCover(QWidget* overlay);

    // Shows the reads of the view from now on.
    void watch(ImageFileViewWidget* view);
    // The pages shown, in the order of the views.
    QList<DrawingReadPage*> pages() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Read
    {
        QPointer<ImageFileViewWidget> view;
        QPointer<DrawingReadPage> page;
    };

    void refresh();
    void showPage(Read& read, const QString& file);
    void place();

    QList<Read> m_reads;
    QHBoxLayout* m_row = nullptr;
};
