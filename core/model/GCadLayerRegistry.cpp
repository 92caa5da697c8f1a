/*
 * Hands out layer ids from one table, holding its mutex across look-up and insertion so two
 * threads cannot number the same new name twice.
 */
#include "model/GCadLayerRegistry.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct Registry
{
    QMutex lock;
    QHash<QString, int> ids;
    int counter = 0;
};

Registry& registry()
{
    // Built on the first call; C++ guarantees that concurrent first calls initialise it once.
    static Registry r;
    return r;
}

} // namespace

int GCadLayerRegistry::idOf(const QString& name)
{
    Registry& r = registry();
    QMutexLocker locker(&r.lock);
    auto it = r.ids.constFind(name);
    if (it != r.ids.constEnd())
        return it.value();
    const int id = ++r.counter;
    r.ids.insert(name, id);
    return id;
}
