#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QString>
#include <QThread>

#include <atomic>
#include <thread>

#include <csignal>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

// A picture file that arrives slowly, as from a stalled share: a named pipe that gives its reader the first
// half of a PNG and never the rest while the test runs. A read of it is under way until it is stopped,
// however fast the machine.
class SlowPictureFile
{
public:
    explicit SlowPictureFile(const QString& path) : m_path(QFile::encodeName(path)), m_bytes(pngBytes())
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        if (m_made)
            m_writer = std::thread([this] { write(); });
    }
    ~SlowPictureFile()
    {
        m_stop.store(true);
        if (m_writer.joinable())
            m_writer.join();
        if (m_made)
            ::unlink(m_path.constData());
    }
    SlowPictureFile(const SlowPictureFile&) = delete;
    SlowPictureFile& operator=(const SlowPictureFile&) = delete;

    bool isMade() const { return m_made; }
    // A reader opened the file and took its first half in.
    bool halfRead() const { return m_halfWritten.load(); }

private:
    static QByteArray pngBytes()
    {
        // Noise: the file is longer than a pipe holds, so the reader takes it in as it reads.
        QImage picture(1200, 900, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                row[x] = random.generate() | 0xff000000u;
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }

    void write()
    {
        // A reader that goes away makes a write fail here, not end the test's process.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        int fd = -1;
        // Not waiting in open: the reader may never come.
        while (fd < 0 && !m_stop.load()) {
            fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                QThread::msleep(20);
        }
        if (fd < 0)
            return;
        ::fcntl(fd, F_SETFL, 0);
        const QByteArray half = m_bytes.left(m_bytes.size() / 2);
        qint64 done = 0;
        while (done < half.size()) {
            const ssize_t n = ::write(fd, half.constData() + done, size_t(half.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        m_halfWritten.store(done == half.size());
        while (!m_stop.load())
            QThread::msleep(20);
        ::close(fd);
    }

    QByteArray m_path;
    QByteArray m_bytes;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_halfWritten{false};
    std::thread m_writer;
};
