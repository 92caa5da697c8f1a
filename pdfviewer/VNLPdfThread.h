#pragma once

#include "KVXPdfViewerExport.h"

#include <QByteArray>
#include <QImage>
#include <QSemaphore>
#include <QSizeF>
#include <QString>
#include <QThread>

class VNLPdfViewer;

// Renders the remaining pages of the continuous layout. It works on a document of its own, opened on the
// same bytes, so the GUI thread never waits for a page render; it touches no scene, pixmap or view: each
// page leaves as a QImage by queued signal and the viewer places it.
class KVXPDFVIEWER_EXPORT VNLPdfThread : public QThread
{
    Q_OBJECT
public:
    VNLPdfThread(VNLPdfViewer* viewer, const QByteArray& bytes, const QString& password, int startIndex,
                 double scale, double rotation, int generation);

    VNLPdfViewer* viewer() const { return m_viewer; }
    // The viewer has placed one page: the thread may render one more. At most InFlight pages wait for the
    // GUI thread, so a slow GUI holds neither many page images nor a long queue of them.
    void pagePlaced() { m_free.release(); }
    static constexpr int InFlight = 4;

signals:
    void pageRendered(int generation, int index, QImage image, QSizeF pageSize);
    void allRendered(int generation, int pageCount);

protected:
    void run() override;

private:
    VNLPdfViewer* m_viewer;
    QByteArray m_bytes;
    QString m_password;
    int m_startIndex;
    double m_scale;
    double m_rotation;
    int m_generation;
    QSemaphore m_free{InFlight};
};
