#pragma once

#include <QString>

#include <functional>

class HDCompareInfo;
class HDCompareRecord;
class IVNLFrame;
class IVNLUIService;
class QObject;
class QToolBar;
class QWidget;

// Which compare frame serves a pair of files, and how the host drives it. HarlLib makes each frame and
// answers for it through its exported calls; the host never acts on a frame through its own copy of the
// frame classes. A kind without a frame yet has only its message.
struct CompareFrameRoute
{
    // The compare-log kind of the pair ("dwg", "img").
    const char* kind;
    bool (*accepts)(const QString& file);
    // A frame named name under owner, made a child of parent and initialised; null on failure.
    IVNLFrame* (*create)(QWidget* parent, IVNLFrame* owner, IVNLUIService* service, const QString& parentURL,
                         const QString& name);
    QWidget* (*widget)(IVNLFrame* frame);
    void (*resetToolBar)(IVNLFrame* frame, QToolBar* bar);
    // Opens the pair in the frame's views; may run the event loop while the drawings load.
    void (*openPair)(IVNLFrame* frame, const QString& file1, const QString& file2);
    void (*replay)(IVNLFrame* frame, HDCompareRecord& record, HDCompareInfo& info);
    // Calls shown with the files the frame's two views show (empty for a view that shows none) whenever
    // that changes, for as long as context lives.
    void (*watchFiles)(IVNLFrame* frame, QObject* context,
                       const std::function<void(const QString& file1, const QString& file2)>& shown);

    bool hasFrame() const { return create != nullptr; }
};

namespace CompareFrameRoutes {
// The route for a pair: both files must be of one kind. Null when no kind takes both.
const CompareFrameRoute* route(const QString& file1, const QString& file2);
// The route of a compare-log kind ("dwg", "img"); null for another kind.
const CompareFrameRoute* routeOfKind(const QString& kind);
// What the user is told when a pair gets no frame (route may be null).
QString refusal(const CompareFrameRoute* route, const QString& file1, const QString& file2);
} // namespace CompareFrameRoutes
