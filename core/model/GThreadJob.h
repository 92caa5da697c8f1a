#pragma once

#include "HarlLibExport.h"

#include <QObject>

#include <atomic>

// Life of a job: 0 -> 1 -> 2, each step exactly once.
enum JobStatus : int
{
    JobStatusNotStarted = 0,
    JobStatusRunning = 1,
    JobStatusFinished = 2,
};

// Base of work that runs on the job thread of GThreadHelper (drawing import)
// or directly on the caller's thread (painting). The caller owns the job.
class HARLLIB_EXPORT GThreadJob : public QObject
{
    Q_OBJECT

public:
    GThreadJob();
    ~GThreadJob() override;

    // The job's work.
    virtual void run() = 0;

signals:
    void jobFinished(GThreadJob* job);

public slots:
    // Runs the job on the calling thread: status 1, run, status 2, jobFinished.
    void execute();
    // Read from any thread: the worker writes it while the caller polls.
    JobStatus status() const;

private:
    std::atomic<int> m_status{JobStatusNotStarted};
};
