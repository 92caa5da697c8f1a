/*
 * Runs a job's work between two atomic status writes; the finished status is stored before
 * jobFinished is emitted, so receivers see it.
 */
#include "model/GThreadJob.h"

#include <QMetaType>

GThreadJob::GThreadJob() : QObject(nullptr)
{
    qRegisterMetaType<GThreadJob*>("GThreadJob*");
}

GThreadJob::~GThreadJob() = default;

void GThreadJob::execute()
{
    m_status.store(JobStatusRunning);
    run();
    m_status.store(JobStatusFinished);
    emit jobFinished(this);
}

JobStatus GThreadJob::status() const
{
    return static_cast<JobStatus>(m_status.load());
}
