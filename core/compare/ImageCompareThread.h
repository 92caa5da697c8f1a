#pragma once

#include <QRunnable>

struct ImageCompareContext;
class QSemaphore;

// A worker of one raster comparison: takes items from the shared context until none is left, then
// releases the comparison's semaphore once.
class ImageCompareThread : public QRunnable
{
public:
    ImageCompareThread(ImageCompareContext* context, QSemaphore* finished);
    void run() override;

private:
    ImageCompareContext* m_context;
    QSemaphore* m_finished;
};
