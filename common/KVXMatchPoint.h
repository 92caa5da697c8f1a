#pragma once

#include <QList>
#include <QMap>
#include <QPair>

class KVXMatchPoint;

// Every match point of one comparison run, by (source index, destination index); the run deletes them
// through it.
using KVXMatchPointRegistry = QMap<QPair<int, int>, KVXMatchPoint*>;

// One candidate pair of a comparison run: a source row paired with a destination row. Its children are the
// pairs that can directly follow it (larger source and destination indexes, no pair between), in ascending
// source order; the root (-1, -1) leads to every pair.
struct KVXMatchPoint
{
    KVXMatchPoint(int src, int dst, KVXMatchPointRegistry* owner)
        : srcIndex(src), dstIndex(dst), registry(owner)
    {
    }
    KVXMatchPoint(const KVXMatchPoint&) = delete;
    KVXMatchPoint& operator=(const KVXMatchPoint&) = delete;

    bool isRoot() const { return srcIndex < 0 && dstIndex < 0; }
    // The longest chain starting here (the root itself left out), following next.
    QList<KVXMatchPoint*> bestChain();

    int srcIndex;
    int dstIndex;
    KVXMatchPoint* parent = nullptr; // the first point that leads to this one
    KVXMatchPointRegistry* registry;
    QList<KVXMatchPoint*> children;
    // The best chain is this point followed by next's best chain; chainLength counts its points.
    KVXMatchPoint* next = nullptr;
    int chainLength = 0;
};
