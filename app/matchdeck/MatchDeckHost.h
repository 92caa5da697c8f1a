#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>

class CompareModuleGroupFrame;
class HDCompareLogWidget;

// What the compare containers of all document windows share: the one compare-log panel (made before any
// compare frame, registered with the compare-log navigator, docked by the active container and bound to
// its frame only) and the order in which containers wait for their compare request.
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
};
