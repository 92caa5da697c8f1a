#pragma once

#include "KVXPdfViewerExport.h"

#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QSemaphore>
#include <QSizeF>
#include <QString>
#include <QThread>
#include <QVector>

#include <memory>

class VNLPdfImagePool;
class VNLPdfViewer;

// Renders pages of the continuous layout in the order it is given. It works on a document of its own,
// opened on the same bytes, so the GUI thread never waits for a page render; it touches no scene, pixmap or
// view: each page leaves as a QImage (drawn into a buffer of the viewer's pool) by queued signal and the
// viewer places it.
class KVXPDFVIEWER_EXPORT VNLPdfThread : public QThread
{
    Q_OBJECT
public:
    VNLPdfThread(VNLPdfViewer* viewer, const QByteArray& bytes, const QString& password,
                 const QVector<int>& order, double scale, double rotation, int generation,
                 std::shared_ptr<VNLPdfImagePool> pool = nullptr);

    VNLPdfViewer* viewer() const { return m_viewer; }
    // The viewer has placed one page: the thread may render one more. At most InFlight pages wait for the
    // GUI thread, so a slow GUI holds neither many page images nor a long queue of them.
    void pagePlaced() { m_free.release(); }
    static constexpr int InFlight = 4;
    // These pages next (those already rendered are rendered again), before the rest of the order.
    void renderFirst(const QVector<int>& pages);

signals:
    void pageRendered(int generation, int index, QImage image, QSizeF pageSize);
    void allRendered(int generation, int pageCount);

protected:
    void run() override;

private:
    // The next page of the order, -1 at its end.
    int takeNext();

    VNLPdfViewer* m_viewer;
    QByteArray m_bytes;
    QString m_password;
    QMutex m_orderMutex;
    QVector<int> m_order;
    double m_scale;
    double m_rotation;
    int m_generation;
    std::shared_ptr<VNLPdfImagePool> m_pool;
    QSemaphore m_free{InFlight};
};
