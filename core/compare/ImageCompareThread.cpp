/*
 * Runs one pool worker's loop over the shared comparison items.
 */
#include "compare/ImageCompareThread.h"

#include "compare/ImageCompareWork.h"

#include <QSemaphore>

ImageCompareThread::ImageCompareThread(ImageCompareContext* context, QSemaphore* finished)
    : m_context(context), m_finished(finished)
{
}

void ImageCompareThread::run()
{
    while (const ImageCompareItem* item = m_context->take())
        m_context->handle(*item);
    // Also reached on an early stop, so a waiter still gets this permit.
    m_finished->release();
}
