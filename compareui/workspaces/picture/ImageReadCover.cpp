#include "workspaces/picture/ImageReadCover.h"

#include "viewers/DrawingReadPage.h"
#include "workspaces/picture/ImageFileViewWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

ImageReadCover::ImageReadCover(QWidget* overlay) : QWidget(overlay)
{
    setObjectName(QStringLiteral("ImageReadCover"));
    // The page's own colours, as in a file view: the overlay's dark role would make its words light on a
    // light page.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(1);
    hide();
    overlay->installEventFilter(this);
}

void ImageReadCover::watch(ImageFileViewWidget* view)
{
    m_reads.append({view, nullptr});
    connect(view, &ImageFileViewWidget::readChanged, this, &ImageReadCover::refresh);
    refresh();
}

QList<DrawingReadPage*> ImageReadCover::pages() const
{
    QList<DrawingReadPage*> shown;
    for (const Read& read : m_reads)
        if (read.page)
            shown << read.page;
    return shown;
}

void ImageReadCover::refresh()
{
    for (Read& read : m_reads) {
        const QString file = read.view && read.view->isReadPageShown() ? read.view->loadingFile() : QString();
        if (read.page && read.page->fileName() != file) {
            // Later: its Cancel may be what ended the read.
            read.page->hide();
            m_row->removeWidget(read.page);
            read.page->deleteLater();
            read.page = nullptr;
        }
        if (!file.isEmpty() && !read.page)
            showPage(read, file);
    }
    const bool reading = !pages().isEmpty();
    if (reading)
        place();
    setVisible(reading);
}

void ImageReadCover::showPage(Read& read, const QString& file)
{
    // Never started: the view reads the file, this page only shows it.
    auto* page = new DrawingReadPage(file, this, true);
    page->offerCancel();
    page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    connect(page, &DrawingReadPage::cancelRequested, read.view.data(), &ImageFileViewWidget::cancelOpen);
    int at = 0;
    for (const Read& other : m_reads) {
        if (&other == &read)
            break;
        at += other.page ? 1 : 0;
    }
    m_row->insertWidget(at, page);
    read.page = page;
}

bool ImageReadCover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize && !isHidden())
        place();
    return QWidget::eventFilter(watched, event);
}

void ImageReadCover::paintEvent(QPaintEvent*)
{
    // Painted here: the skin's style sheet turns a widget's own background filling off. Nothing of the
    // pictures below shows through the pages.
    QPainter(this).fillRect(rect(), palette().window());
}

void ImageReadCover::place()
{
    setGeometry(parentWidget()->rect());
}
