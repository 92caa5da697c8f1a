#pragma once

#include "IVNLActionContainer.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class IVNLAction;
class QAction;
class QSignalMapper;

// The actions of one frame by name. For every action it receives it makes the QAction that menus and
// ribbons show and routes its trigger back to the action, announcing each run with beforeExecute (which
// may veto it) and afterExecute. The container owns the actions; each is deleted exactly once, whether it
// leaves by removeAction, by the destruction of its QAction or with the container.
class VNLActionContainer : public QObject, public IVNLActionContainer
{
    Q_OBJECT
    Q_INTERFACES(IVNLActionContainer)

public:
    VNLActionContainer();
    ~VNLActionContainer() override;

    // The first action of that name, or null.
    IVNLAction* findAction(const QString& name) override;
    // Deletes the first action of that name with its QAction; false when there is none.
    bool removeAction(const QString& name) override;
    // Takes ownership; names are not checked for duplicates (lookups find the first). Null is refused.
    bool addAction(IVNLAction* action) override;
    int count() override;
    // Throws std::out_of_range outside 0 .. count() - 1.
    IVNLAction* action(int index) override;

    int indexOf(const QString& name) const;
    // The QAction made for the entry at index (null outside the range).
    QAction* qAction(int index) const;
    // The QActions take the actions' enabled and visible states.
    void refresh();
    // The QActions take the actions' icons.
    void refreshIcons();

signals:
    void beforeExecute(IVNLAction* ipAction, bool& canDo);
    void afterExecute(IVNLAction* ipAction);

private slots:
    void doActionExecute(const QString& name);
    void onActionDestroy(QObject* obj);

private:
    struct Entry
    {
        IVNLAction* action = nullptr;
        QAction* qAction = nullptr;
        // The action's QObject side, when it has one; null once that object is being destroyed.
        QPointer<QObject> actionObject;
        bool isQObject = false;
    };

    Entry takeEntry(std::size_t index);
    void releaseEntry(Entry& entry);
    int scanFor(const QString& name) const;
    void rebuildIndex() const;

    std::vector<Entry> m_actions;
    // Name -> position of the first action of that name, so that tool bars replaying hundreds of actions
    // by name do not search the whole list for each. Rebuilt on demand after a removal shifts positions.
    mutable QHash<QString, int> m_byName;
    mutable bool m_byNameValid = true;
    QSignalMapper* m_mapper = nullptr;
    // Shared with the executions under way: a command that runs an event loop (a comparison, a modal box)
    // may see its window, and this container, go while the mapper that called it is still mapping.
    struct Mapping
    {
        QSignalMapper* mapper = nullptr;
        int executing = 0;
        bool orphaned = false;
    };
    std::shared_ptr<Mapping> m_mapping;
};
