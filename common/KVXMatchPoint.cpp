/*
 * Collects the best chain by following links that were set beforehand.
 */
#include "KVXMatchPoint.h"

QList<KVXMatchPoint*> KVXMatchPoint::bestChain()
{
    QList<KVXMatchPoint*> chain;
    if (!isRoot())
        chain.append(this);
    for (KVXMatchPoint* p = next; p; p = p->next)
        chain.append(p);
    return chain;
}
