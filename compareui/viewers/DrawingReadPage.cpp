#include "viewers/DrawingReadPage.h"

#include "compare/ImagePaper.h"
#include "raster/PictureOnPage.h"
#include "raster/QMultiImage.h"
#include "viewers/CancellableFile.h"
#include "viewers/RasterFileReader.h"
#include "viewers/TCADViewer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace {

std::atomic<int> s_running{0};

// How often the page looks at the worker's progress.
constexpr int kProgressIntervalMs = 40;

// Drawings are read one after the other on one thread that lives as long as the program. The allocator
// keeps that thread's memory of the drawings it read, once they are freed (on whatever thread), for the
// next read, which a new worker would fill with hundreds of megabytes of fresh pages instead. Each read
// runs on all cores by itself, so two side by side would gain little.
QThreadPool& readerThread()
{
    static QThreadPool* const pool = [] {
        auto* p = new QThreadPool; // lives to the end of the process, as the allocator's memory does
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        // A read still running when the application goes ends before the libraries it uses do.
        qAddPostRoutine([] { readerThread().waitForDone(); });
        return p;
    }();
    return *pool;
}

} // namespace

// What the page and its worker share. The worker owns its half until it ends, so the page may go first.
struct DrawingReadPage::Job
{
    QString file;
    bool isPicture = false;
    std::atomic<int> percent{0};
    std::atomic<bool> cancelled{false};
    // The worker's results, read after it ended.
    caddb::OdDbDatabasePtr database;
    caddb::OdGsLayoutHelperPtr view;
    QImage picture;
    bool makeReductions = false;
    InkPyramid reductions;
    // The file's version as the read began.
    PictureRegistry::Stamp stamp;
    QString error;

    void readPicture()
    {
        stamp = PictureRegistry::stampOf(file);
        CancellableFile device(file, cancelled);
        if (!device.open(QIODevice::ReadOnly)) {
            error = device.errorString();
            return;
        }
        QString reason;
        const QImage read = RasterFileReader::read(&device, &reason);
        if (cancelled.load())
            return;
        if (read.isNull()) {
            error = reason.isEmpty() ? QStringLiteral("not a picture this viewer can read") : reason;
            return;
        }
        // Transparent pixels are white, whatever colour they store: here, not on the GUI thread.
        picture = pictureOnPage(read);
        if (makeReductions && !cancelled.load()) {
            // On the picture's own paper, as a view of one tile shows it.
            QMultiImage shown(1, 1);
            shown.setTile(0, 0, picture);
            reductions.setPaper(ImagePaper::sampled(shown).colour());
            reductions.prepareAll(shown);
        }
        percent.store(100, std::memory_order_relaxed);
    }

    void readDrawing()
    {
        database = TCADViewer::readDatabase(file, &error, [this](int p) {
            percent.store(p, std::memory_order_relaxed);
            return !cancelled.load(std::memory_order_relaxed);
        });
        // The picture of a large drawing takes long to make: here, not on the GUI thread.
        if (database && !cancelled.load())
            view = TCADViewer::prepareView(database);
    }

    void run()
    {
        // A read that waited behind another may have been dropped meanwhile: its file is not opened.
        if (!cancelled.load()) {
            if (isPicture)
                readPicture();
            else
                readDrawing();
        }
        // Nobody takes a cancelled read: what it made goes here, off the GUI thread.
        if (cancelled.load()) {
            view.release();
            database.release();
            picture = QImage();
            reductions.clear();
        }
        s_running.fetch_sub(1);
    }
};

DrawingReadPage::DrawingReadPage(const QString& file, QWidget* parent, bool picture)
    : QWidget(parent), m_file(file), m_job(std::make_shared<Job>())
{
    setObjectName(QStringLiteral("DrawingReadPage"));
    setAutoFillBackground(true);
    m_job->file = file;
    m_job->isPicture = picture;
    m_label = new QLabel(tr("Reading %1 ...").arg(QFileInfo(file).fileName()), this);
    m_label->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setFormat(QStringLiteral("%p%"));
    // A picture's reader tells nothing of how far it has come.
    if (picture)
        m_bar->setRange(0, 0);
    m_bar->setFixedWidth(420);
    auto* box = new QVBoxLayout(this);
    box->addStretch(1);
    box->addWidget(m_label, 0, Qt::AlignHCenter);
    box->addWidget(m_bar, 0, Qt::AlignHCenter);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("DrawingReadNote"));
    m_note->setAlignment(Qt::AlignCenter);
    m_note->hide();
    box->addWidget(m_note, 0, Qt::AlignHCenter);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("DrawingReadCancel"));
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &DrawingReadPage::cancelRequested);
    box->addWidget(m_cancel, 0, Qt::AlignHCenter);
    box->addStretch(1);
    m_timer = new QTimer(this);
    m_timer->setInterval(kProgressIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &DrawingReadPage::showProgress);
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, &DrawingReadPage::onWorkerDone);
}

DrawingReadPage::~DrawingReadPage()
{
    cancel();
}

void DrawingReadPage::start()
{
    if (m_started || m_job->cancelled.load())
        return;
    m_started = true;
    m_job->makeReductions = m_makeReductions;
    s_running.fetch_add(1);
    const std::shared_ptr<Job> job = m_job;
    m_watcher.setFuture(QtConcurrent::run(&readerThread(), [job] { job->run(); }));
    m_timer->start();
}

void DrawingReadPage::cancel()
{
    m_job->cancelled.store(true);
    m_timer->stop();
    m_watcher.disconnect(this);
}

void DrawingReadPage::runOnReaderThread(std::function<void()> work)
{
    readerThread().start(std::move(work));
}

int DrawingReadPage::percent() const
{
    return m_bar->value();
}

bool DrawingReadPage::isRunning() const
{
    return m_watcher.isRunning();
}

void DrawingReadPage::setNote(const QString& text)
{
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

QString DrawingReadPage::note() const
{
    return m_note->text();
}

void DrawingReadPage::offerCancel()
{
    m_cancel->show();
}

int DrawingReadPage::readsRunning()
{
    return s_running.load();
}

void DrawingReadPage::showProgress()
{
    const int p = m_job->percent.load(std::memory_order_relaxed);
    if (p == m_bar->value())
        return;
    m_bar->setValue(p);
    if (p == 100)
        m_label->setText(tr("Preparing the view of %1 ...").arg(QFileInfo(m_file).fileName()));
    emit progressChanged(p);
}

void DrawingReadPage::onWorkerDone()
{
    m_timer->stop();
    if (m_job->cancelled.load())
        return;
    showProgress();
    if (m_job->isPicture) {
        const QImage picture = m_job->picture;
        m_job->picture = QImage();
        if (!picture.isNull())
            m_picture = PictureRegistry::add(m_file, m_job->stamp, picture, m_job->reductions);
        m_job->reductions.clear();
        emit pictureRead(this, picture, m_job->error);
        return;
    }
    const caddb::OdDbDatabasePtr database = m_job->database;
    const caddb::OdGsLayoutHelperPtr view = m_job->view;
    m_job->database.release();
    m_job->view.release();
    emit finished(this, database, view, m_job->error);
}
