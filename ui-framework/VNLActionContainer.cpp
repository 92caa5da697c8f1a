#include "VNLActionContainer.h"

#include "VNLAction.h"
#include "VNLActionCast.h"

#include <QAction>
#include <QKeySequence>
#include <QPointer>
#include <QSignalMapper>

#include <stdexcept>

VNLActionContainer::VNLActionContainer()
    : QObject(nullptr), m_mapper(new QSignalMapper(this)), m_mapping(std::make_shared<Mapping>())
{
    m_mapping->mapper = m_mapper;
    connect(m_mapper, &QSignalMapper::mappedString, this, &VNLActionContainer::doActionExecute);
}

VNLActionContainer::~VNLActionContainer()
{
    if (m_mapping->executing > 0) {
        // Called from inside the mapper's map(): it goes once the outermost execution has returned.
        m_mapper->setParent(nullptr);
        m_mapping->orphaned = true;
    } else {
        delete m_mapper;
    }
    m_mapper = nullptr;
    while (!m_actions.empty()) {
        Entry entry = takeEntry(m_actions.size() - 1);
        releaseEntry(entry);
    }
}

IVNLAction* VNLActionContainer::findAction(const QString& name)
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : m_actions[std::size_t(index)].action;
}

bool VNLActionContainer::removeAction(const QString& name)
{
    const int index = indexOf(name);
    if (index < 0)
        return false;
    Entry entry = takeEntry(std::size_t(index));
    releaseEntry(entry);
    return true;
}

bool VNLActionContainer::addAction(IVNLAction* action)
{
    if (!action)
        return false;
    auto* qAction = new QAction(action->getCaption(), this);
    connect(qAction, &QObject::destroyed, this, &VNLActionContainer::onActionDestroy);
    QObject* object = actionObject(action);
    if (VNLAction* vnlAction = asVNLAction(object))
        vnlAction->attachQAction(qAction);

    qAction->setObjectName(action->getName());
    qAction->setToolTip(action->getHint());
    const QIcon icon = action->getIcon(IVNLAction::SmallIcon);
    if (!icon.isNull())
        qAction->setIcon(icon);
    qAction->setShortcut(QKeySequence(action->getShortCut()));
    qAction->setEnabled(action->isEnabled());
    qAction->setVisible(action->isVisible());

    connect(qAction, &QAction::triggered, m_mapper, qOverload<>(&QSignalMapper::map));
    m_mapper->setMapping(qAction, action->getName());
    m_actions.push_back(Entry{action, qAction, object, object != nullptr});
    if (m_byNameValid && !m_byName.contains(action->getName()))
        m_byName.insert(action->getName(), int(m_actions.size() - 1));
    return true;
}

int VNLActionContainer::count()
{
    return int(m_actions.size());
}

IVNLAction* VNLActionContainer::action(int index)
{
    if (index < 0 || std::size_t(index) >= m_actions.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return m_actions[std::size_t(index)].action;
}

int VNLActionContainer::indexOf(const QString& name) const
{
    if (!m_byNameValid)
        rebuildIndex();
    const auto hit = m_byName.constFind(name);
    if (hit != m_byName.cend() && m_actions[std::size_t(*hit)].action->getName() == name)
        return *hit;
    // Not indexed under that name: either there is none, or an action's name changed since it was
    // indexed. The plain search decides; a find means the index is stale.
    const int index = scanFor(name);
    if (index >= 0 || hit != m_byName.cend())
        rebuildIndex();
    return index;
}

int VNLActionContainer::scanFor(const QString& name) const
{
    for (std::size_t i = 0; i < m_actions.size(); ++i)
        if (m_actions[i].action->getName() == name)
            return int(i);
    return -1;
}

void VNLActionContainer::rebuildIndex() const
{
    m_byName.clear();
    m_byName.reserve(int(m_actions.size()));
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        const QString name = m_actions[i].action->getName();
        if (!m_byName.contains(name))
            m_byName.insert(name, int(i));
    }
    m_byNameValid = true;
}

QAction* VNLActionContainer::qAction(int index) const
{
    return index < 0 || std::size_t(index) >= m_actions.size() ? nullptr
                                                               : m_actions[std::size_t(index)].qAction;
}

void VNLActionContainer::refresh()
{
    for (const Entry& entry : m_actions) {
        entry.qAction->setEnabled(entry.action->isEnabled());
        entry.qAction->setVisible(entry.action->isVisible());
    }
}

void VNLActionContainer::refreshIcons()
{
    for (const Entry& entry : m_actions)
        entry.qAction->setIcon(entry.action->getIcon(IVNLAction::SmallIcon));
}

void VNLActionContainer::doActionExecute(const QString& name)
{
    if (name.isNull())
        return;
    IVNLAction* target = findAction(name);
    if (!target)
        return;
    bool canDo = true;
    emit beforeExecute(target, canDo);
    if (!canDo)
        return;
    // A command that runs a modal box may go with its window, and this container with it, meanwhile.
    QPointer<VNLActionContainer> alive(this);
    const std::shared_ptr<Mapping> mapping = m_mapping;
    ++mapping->executing;
    const bool done = target->execute();
    if (--mapping->executing == 0 && mapping->orphaned) {
        // Posted from the level of the click that triggered it: deleted after map() has returned.
        mapping->mapper->deleteLater();
        mapping->orphaned = false;
    }
    if (done && alive && findAction(name) == target)
        emit afterExecute(target);
}

void VNLActionContainer::onActionDestroy(QObject* obj)
{
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].qAction != obj)
            continue;
        Entry entry = takeEntry(i);
        entry.qAction = nullptr; // already on its way out
        // A QAction dying as the child of its action means the action itself is being destroyed.
        if (entry.isQObject && !entry.actionObject)
            return;
        // Detach the dying QAction so that deleting its parent action does not reach it again.
        if (entry.actionObject && obj->parent() == entry.actionObject)
            obj->setParent(nullptr);
        releaseEntry(entry);
        return;
    }
}

VNLActionContainer::Entry VNLActionContainer::takeEntry(std::size_t index)
{
    Entry entry = m_actions[index];
    m_actions.erase(m_actions.begin() + std::ptrdiff_t(index));
    m_byNameValid = false; // later positions moved down
    if (entry.qAction) {
        disconnect(entry.qAction, &QObject::destroyed, this, &VNLActionContainer::onActionDestroy);
        if (m_mapper)
            m_mapper->removeMappings(entry.qAction);
    }
    return entry;
}

void VNLActionContainer::releaseEntry(Entry& entry)
{
    // The QAction goes with its action: as the action's child, or here when it is still ours.
    QAction* qAction = entry.qAction;
    const bool ownQAction = qAction && qAction->parent() == this;
    if (!entry.isQObject || entry.actionObject)
        delete entry.action;
    if (ownQAction)
        delete qAction;
    entry = Entry();
}
