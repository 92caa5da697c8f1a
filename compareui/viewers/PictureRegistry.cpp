/*
 * Shares pictures already read, keyed by canonical path, between whoever shows them on whatever
 * thread. A reader takes stampOf before reading and passes it to add; later askers call find,
 * which checks the file on disk again. The table refers to pictures weakly, so handOn must run
 * while someone still holds the picture; it adds a strong reference with a deadline. One mutex
 * guards both containers, and file stamps are taken outside it.
 */
#include "viewers/PictureRegistry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>

namespace {

struct HandOff
{
    PictureRegistry::Held picture;
    QDeadlineTimer until;
};

struct Registry
{
    QMutex mutex;
    // One version for each path: a later add replaces the entry, while the earlier picture lives
    // on with its holders.
    QHash<QString, std::weak_ptr<const PictureRegistry::Picture>> known;
    // The registry's only strong references. handOn appends without looking for duplicates, so one
    // path may stand here twice.
    QList<HandOff> handOffs;
};

Registry& registry()
{
    // Never deleted, so the mutex outlives static destruction; the language builds it once even
    // when first calls race.
    static Registry* const r = [] {
        auto* made = new Registry;
        // The pictures handed on go with the application, not after the libraries they use.
        qAddPostRoutine(PictureRegistry::dropHandOffs);
        return made;
    }();
    return *r;
}

// The lock is held. What is let go is freed by the caller, once the lock is not.
QList<HandOff> takeExpired(Registry& r)
{
    QList<HandOff> expired;
    for (auto it = r.handOffs.begin(); it != r.handOffs.end();) {
        if (it->until.hasExpired()) {
            expired.append(*it);
            it = r.handOffs.erase(it);
        } else {
            ++it;
        }
    }
    return expired;
}

} // namespace

PictureRegistry::Stamp PictureRegistry::stampOf(const QString& file)
{
    Stamp stamp;
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile())
        return stamp;
    stamp.path = info.canonicalFilePath();
    stamp.size = info.size();
    stamp.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    // Written at 10000 ms, a file stamped at 12000 is not settled, at 12001 it is. A modification
    // time in the future never is.
    stamp.settled = QDateTime::currentMSecsSinceEpoch() - stamp.modifiedMs > SettledMs;
    return stamp;
}

// A picture that fails the checks is still returned, but find will not give it to others.
PictureRegistry::Held PictureRegistry::add(const QString& file, const Stamp& before, const QImage& image,
                                           const InkPyramid& reductions)
{
    auto picture = std::make_shared<Picture>();
    picture->file = file;
    picture->stamp = before;
    picture->image = image;
    picture->reductions = reductions;
    // Written while it was read, or since: the picture may be of neither version.
    if (image.isNull() || before.isNull() || !before.settled || !stampOf(file).sameVersion(before))
        return picture;
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // Pictures nobody shows any more are forgotten.
    for (auto it = r.known.begin(); it != r.known.end();)
        it = it->expired() ? r.known.erase(it) : std::next(it);
    r.known.insert(before.path, picture);
    return picture;
}

PictureRegistry::Held PictureRegistry::find(const QString& file)
{
    const Stamp now = stampOf(file);
    if (now.isNull())
        return nullptr;
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // An expired hand-off stays alive in letGo until the return, so the lookup below can still
    // find its picture.
    QList<HandOff> letGo = takeExpired(r);
    Held picture;
    const auto it = r.known.find(now.path);
    if (it != r.known.end()) {
        picture = it->lock();
        if (!picture || !picture->stamp.sameVersion(now)) {
            r.known.erase(it);
            picture = nullptr;
        }
    }
    // Whoever asked holds it now, or it is of a version the file no longer is.
    for (auto hand = r.handOffs.begin(); hand != r.handOffs.end();) {
        // The path alone decides, so duplicates and outdated versions go too.
        if (hand->picture->stamp.path == now.path) {
            letGo.append(*hand);
            hand = r.handOffs.erase(hand);
        } else {
            ++hand;
        }
    }
    // Locals are destroyed in reverse order, letGo before lock; without this, large pictures could
    // be freed under the mutex.
    lock.unlock();
    return picture;
}

void PictureRegistry::handOn(const QString& file)
{
    const Stamp now = stampOf(file);
    if (now.isNull())
        return;
    Registry& r = registry();
    {
        QMutexLocker lock(&r.mutex);
        // An unknown path gives an empty weak pointer, which locks to null.
        const Held picture = r.known.value(now.path).lock();
        if (!picture || !picture->stamp.sameVersion(now))
            return;
        r.handOffs.append({picture, QDeadlineTimer(HandOffMs)});
    }
    // Nobody came for it: it is let go.
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(HandOffMs + 1, app, [] {
            Registry& r = registry();
            QMutexLocker lock(&r.mutex);
            const QList<HandOff> expired = takeExpired(r);
            lock.unlock();
        });
}

int PictureRegistry::handedOn()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // Swept first, so the count leaves out hand-offs past their deadline.
    const QList<HandOff> expired = takeExpired(r);
    const int count = r.handOffs.size();
    lock.unlock();
    return count;
}

void PictureRegistry::dropHandOffs()
{
    Registry& r = registry();
    QList<HandOff> dropped;
    QMutexLocker lock(&r.mutex);
    dropped.swap(r.handOffs);
    lock.unlock();
}
