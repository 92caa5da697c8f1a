#include "ContravaMuPDF.h"

#include <QLoggingCategory>

#include <pthread.h>

Q_LOGGING_CATEGORY(lcMuPDF, "contrava.mupdf", QtWarningMsg)

namespace contrava::mupdf {
namespace {

// One mutex per MuPDF lock; the array lives as long as the process (clones may outlive main's statics).
// MuPDF holds its locks for a few instructions at a time (an allocation, a glyph cache look-up) but takes
// them for every glyph and allocation, so threads drawing parts of one page meet on them constantly: the
// mutexes spin a moment before they sleep, as a sleep costs far more than the wait.
pthread_mutex_t* lockTable()
{
    static pthread_mutex_t* locks = [] {
        auto* table = new pthread_mutex_t[FZ_LOCK_MAX];
        pthread_mutexattr_t spinning;
        pthread_mutexattr_init(&spinning);
        pthread_mutexattr_settype(&spinning, PTHREAD_MUTEX_ADAPTIVE_NP);
        for (int i = 0; i < FZ_LOCK_MAX; ++i)
            pthread_mutex_init(&table[i], &spinning);
        pthread_mutexattr_destroy(&spinning);
        return table;
    }();
    return locks;
}

void lockEngine(void*, int lock) noexcept
{
    pthread_mutex_lock(&lockTable()[lock]);
}

void unlockEngine(void*, int lock) noexcept
{
    pthread_mutex_unlock(&lockTable()[lock]);
}

// MuPDF's own messages go to our log at debug level: a broken file is reported once by the caller.
void engineWarning(void*, const char* message) noexcept
{
    try {
        qCDebug(lcMuPDF, "%s", message);
    } catch (...) {
    }
}

void routeMessages(fz_context* ctx)
{
    fz_set_warning_callback(ctx, engineWarning, nullptr);
    fz_set_error_callback(ctx, engineWarning, nullptr);
}

fz_context* makeBaseContext()
{
    static fz_locks_context locks{nullptr, lockEngine, unlockEngine};
    fz_context* ctx = fz_new_context(nullptr, &locks, FZ_STORE_DEFAULT);
    if (!ctx) {
        qCWarning(lcMuPDF, "MuPDF could not start: out of memory");
        return nullptr;
    }
    routeMessages(ctx);
    fz_try(ctx) fz_register_document_handlers(ctx);
    fz_catch(ctx) qCWarning(lcMuPDF, "MuPDF document handlers missing: %s", fz_caught_message(ctx));
    return ctx;
}

// Never dropped: thread contexts cloned from it may be dropped at thread exit after main's statics.
fz_context* baseContext()
{
    static fz_context* base = makeBaseContext();
    return base;
}

struct ThreadContext
{
    fz_context* ctx = nullptr;
    ThreadContext()
    {
        if (fz_context* base = baseContext()) {
            ctx = fz_clone_context(base);
            if (ctx)
                routeMessages(ctx);
        }
    }
    ~ThreadContext()
    {
        if (ctx)
            fz_drop_context(ctx);
    }
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;
};

} // namespace

const char* version()
{
    return FZ_VERSION;
}

fz_context* threadContext()
{
    thread_local ThreadContext local;
    return local.ctx;
}

void emptyCaches()
{
    if (fz_context* ctx = threadContext())
        fz_empty_store(ctx);
}

} // namespace contrava::mupdf
