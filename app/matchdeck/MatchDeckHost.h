#pragma once

#include "results/HDCompareInfo.h"
#include "results/HDCompareRecord.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <optional>

class CompareModuleGroupFrame;
class HDCompareLogWidget;
struct CompareFrameRoute;

// A logged comparison picked in the log panel, with the frame kind that shows it.
struct MatchDeckRun
{
    const CompareFrameRoute* route = nullptr;
    HDCompareRecord record;
    HDCompareInfo info;
};

// What the compare containers of all document windows share: the one compare-log panel (made before any
// compare frame, registered with the compare-log navigator, docked by the active container and bound to
// its frame only), the order in which containers wait for their compare request, and where a logged run
// goes when the active container's frame is of another kind.
class MatchDeckHost
{
public:
    static MatchDeckHost& instance();

    // A container was made: the log panel exists from now on; the container waits for a request.
    void containerCreated(CompareModuleGroupFrame* container);
    void containerDestroyed(CompareModuleGroupFrame* container);
    // True for the newest container still waiting: it takes the request and waits no more. Every
    // container hears each request; this gives each window the pair emitted right after it was made.
    bool claim(CompareModuleGroupFrame* container);
    void containerActivated(CompareModuleGroupFrame* container);
    void containerDeactivated(CompareModuleGroupFrame* container);

    // A run that the container from cannot show: it goes to another container that shows its pair in a
    // frame of its kind, else to a new compare window, asked of the application (slotRunCompare). Both
    // happen after the log panel's signal has returned. False when the application offers no such call.
    bool sendRun(CompareModuleGroupFrame* from, const MatchDeckRun& run);
    // The run a new window was asked for, once the request for its pair arrives; taken once.
    std::optional<MatchDeckRun> takePendingRun(const QString& file1, const QString& file2);

    HDCompareLogWidget* logWidget() const { return m_logWidget; }
    CompareModuleGroupFrame* activeContainer() const { return m_active; }

private:
    MatchDeckHost() = default;
    void ensureLogWidget();
    void bindReplay(CompareModuleGroupFrame* container);
    void unbindReplay();
    static void prune(QList<QPointer<CompareModuleGroupFrame>>& list);

    QPointer<HDCompareLogWidget> m_logWidget;
    bool m_ownsLogWidget = false;
    QList<QPointer<CompareModuleGroupFrame>> m_containers;
    QList<QPointer<CompareModuleGroupFrame>> m_waiting;
    QPointer<CompareModuleGroupFrame> m_active;
    QMetaObject::Connection m_replay;
    std::optional<MatchDeckRun> m_pendingRun;
};
