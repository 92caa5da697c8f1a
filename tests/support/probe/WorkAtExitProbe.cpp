// Drawings are closed on the global thread pool's workers. A test program must not end while one is still
// being closed there; a process that exits meanwhile must not close it in an importer its exit has destroyed.
// Each suite runs in a process of its own.
#include "WQCADImporter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// What the case's thread, its exit handler and the pool's worker share. Never destroyed: the worker may use
// it to the last.
struct Hold
{
    std::mutex mutex;
    std::condition_variable changed;
    bool exiting = false;
    bool pending = false;
    bool closed = false;
};

Hold& hold()
{
    static Hold* const h = new Hold;
    return *h;
}

// A drawing of one line, open in the importer (whose static state exists from then on).
int32_t openDrawing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("line.dxf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n");
    file.close();
    WQInitTeigha();
    return WQDXFOpen(reinterpret_cast<const WQChar*>(path.utf16()), nullptr);
}

// Closes the drawing on a worker of the global pool once the exit has begun, or after `longest`.
void closeOnThePool(int32_t handle, std::chrono::milliseconds longest)
{
    {
        std::lock_guard<std::mutex> lock(hold().mutex);
        hold().pending = true;
    }
    QThreadPool::globalInstance()->start([handle, longest] {
        Hold& h = hold();
        {
            std::unique_lock<std::mutex> lock(h.mutex);
            h.changed.wait_for(lock, longest, [&h] { return h.exiting; });
        }
        WQDXFClose(handle);
        WQUnInitTeigha();
        std::lock_guard<std::mutex> lock(h.mutex);
        h.closed = true;
        h.changed.notify_all();
    });
}

// Registered after the importer's static state exists, so the first to run at exit.
void failIfStillClosing()
{
    std::lock_guard<std::mutex> lock(hold().mutex);
    if (hold().closed)
        return;
    std::fprintf(stderr, "the program exits while a drawing is still being closed on the pool\n");
    std::fflush(stderr);
    std::_Exit(3);
}

// Registered before the importer's static state exists, so run once the exit has destroyed it: the close
// starts then, and the exit goes on when it has ended.
void closeNowAndWait()
{
    Hold& h = hold();
    std::unique_lock<std::mutex> lock(h.mutex);
    h.exiting = true;
    h.changed.notify_all();
    h.changed.wait(lock, [&h] { return h.closed || !h.pending; });
}

} // namespace

// The close is held back until the exit begins: a program that first waits for its pool lets it go after a
// while, one that does not exits under it. (A machine too busy to reach the exit in that while only misses
// the fault, never reports one wrongly.)
TEST(WorkLeftOnThePool, EndsBeforeTheProgram)
{
    const int32_t handle = openDrawing();
    ASSERT_GT(handle, 0) << WQDXFLastError();
    std::atexit(&failIfStillClosing);
    closeOnThePool(handle, std::chrono::seconds(2));
}

TEST(ExitDuringAClose, FindsTheImporterWhole)
{
    std::atexit(&closeNowAndWait);
    const int32_t handle = openDrawing();
    ASSERT_GT(handle, 0) << WQDXFLastError();
    closeOnThePool(handle, std::chrono::hours(1));
    std::exit(0);
}
