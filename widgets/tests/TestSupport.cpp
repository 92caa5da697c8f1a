/*
 * Gives the widget tests a folder of skins and images and ways to run events while a test waits.
 * Paths start from CONTRAVA_PROGRAM_DIR, which is read anew at each call, so it must be set before
 * anything is written. onModal must be called before the blocking call that opens the box, because
 * its timer fires inside the event loop of that box; waitFor and spin run the events themselves.
 */
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <QWidget>

QString testProgramDir()
{
    return QString::fromLocal8Bit(qgetenv("CONTRAVA_PROGRAM_DIR"));
}

void writeSkin(const QString& name, const QByteArray& sheet)
{
    const QString dir = testProgramDir() + QStringLiteral("/Skin/") + name;
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + name + QStringLiteral(".qss"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(sheet);
}

void removeSkin(const QString& name)
{
    QFile::remove(testProgramDir() + QStringLiteral("/Skin/") + name + QLatin1Char('/') + name +
                  QStringLiteral(".qss"));
}

QString writeImage(const QString& relativePath, const QSize& size, const QColor& colour)
{
    const QString path = testProgramDir() + QLatin1Char('/') + relativePath;
    // QImage::save does not create folders, so the path has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

void writeDefaultTestSkin()
{
    writeSkin(QStringLiteral("default"), "QLabel#label_title { color: #333333; }");
    const QString images = QStringLiteral("Skin/default/images/");
    // The sizes 40 to 44 differ on purpose of lookup: a test can tell from the size alone which
    // image was loaded.
    writeImage(images + QStringLiteral("msg_info.png"), QSize(40, 40), Qt::blue);
    writeImage(images + QStringLiteral("msg_success.png"), QSize(41, 41), Qt::green);
    writeImage(images + QStringLiteral("msg_question.png"), QSize(42, 42), Qt::cyan);
    writeImage(images + QStringLiteral("msg_failed.png"), QSize(43, 43), Qt::yellow);
    writeImage(images + QStringLiteral("error.png"), QSize(44, 44), Qt::red);
    writeImage(images + QStringLiteral("prompt_info.png"), QSize(14, 14), Qt::blue);
    writeImage(QStringLiteral("images/checkOut/checkOut.png"), QSize(16, 16), Qt::green);
    writeImage(QStringLiteral("images/checkOut/checkIn.png"), QSize(16, 16), Qt::gray);
    writeImage(QStringLiteral("images/checkOut/otherCheckOut.png"), QSize(16, 16), QColor(255, 128, 0));
}

void onModal(const std::function<void(QWidget*)>& action)
{
    // The timer has no parent and looks for a visible modal widget at each 10 ms tick until it
    // finds one; then it deletes itself.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the action, which may run events of its own; a live timer would then fire
        // again and repeat the action. deleteLater is needed because this code runs inside the
        // timer's own signal.
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

bool waitFor(const std::function<bool()>& pred, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more after the loop, so a condition met by the last batch of events counts even
    // when the time is up.
    return pred();
}

void spin(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
