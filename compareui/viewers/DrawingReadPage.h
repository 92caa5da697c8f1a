#pragma once

#include "HarlLibExport.h"

#include "OdDbDatabase.h"
#include "OdGsLayoutHelper.h"
#include "viewers/PictureRegistry.h"

#include <QFutureWatcher>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The page of a drawing tab while its file is read: the file's name and the reader's progress. The read
// runs on the drawings' reader thread (one read after another) into a database of its own, or, for a
// picture, into an image as it lies on the page; finished (pictureRead) hands it over on the GUI thread. A
// picture read is told to the PictureRegistry, for whoever shows it next. A page that goes (its tab closed,
// its window gone) stops the read, and whatever the worker still makes is dropped there.
class HARLLIB_EXPORT DrawingReadPage : public QWidget
{
    Q_OBJECT

public:
    // Reads the drawing file (an absolute path) once start is called; a picture when `picture` is set.
    explicit DrawingReadPage(const QString& file, QWidget* parent = nullptr, bool picture = false);
    ~DrawingReadPage() override;

    void start();
    // Stops the read; finished is not emitted.
    void cancel();

    QString fileName() const { return m_file; }
    // The last progress shown, 0 to 100.
    int percent() const;
    bool isRunning() const;
    // A line under the progress for what waits on the read (empty: no line).
    void setNote(const QString& text);
    QString note() const;
    // A Cancel button under the progress, for a page that no tab of its own closes; it asks with
    // cancelRequested (the read goes on until cancel is called).
    void offerCancel();
    // A picture's reductions for showing it small are made with it, on the reader thread, as the picture of
    // one tile (see InkPyramid); set before start. They are there when pictureRead is emitted.
    void makeReductions() { m_makeReductions = true; }
    // The picture read, with its reductions, as the registry keeps it: whoever shows it holds it. Null until
    // pictureRead, and after a read that failed.
    PictureRegistry::Held picture() const { return m_picture; }

    // How many reads are under way in the process (for waiting on them).
    static int readsRunning();
    // Queues work on the drawings' reader thread, behind the reads already started: reads started
    // afterwards wait for it (tests hold the reader with it).
    static void runOnReaderThread(std::function<void()> work);

signals:
    // Once per started read that was not cancelled: the database with the view of its current layout
    // made on the worker, or a null database with the reader's reason.
    void finished(DrawingReadPage* page, caddb::OdDbDatabasePtr database, caddb::OdGsLayoutHelperPtr view,
                  QString error);
    // The same for a picture: the picture as it lies on the page, or a null one with the reader's reason.
    void pictureRead(DrawingReadPage* page, QImage picture, QString error);
    void progressChanged(int percent);
    void cancelRequested();

private:
    struct Job;

    void showProgress();
    void onWorkerDone();

    QString m_file;
    bool m_started = false;
    std::shared_ptr<Job> m_job;
    QFutureWatcher<void> m_watcher;
    QTimer* m_timer = nullptr;
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_makeReductions = false;
    PictureRegistry::Held m_picture;
};
