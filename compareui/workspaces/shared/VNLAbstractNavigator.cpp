/*
 * Keeps the item list and current index, and passes the user's choices to the plug-in. A choice
 * goes through doCurrentChanged to reportChoice, which sets m_changing so that signals caused by
 * the switch are not reported again. An accepted choice clears the flag at once; a refused one
 * leaves it set until the posted event has restored the current index. Settings go to the store
 * given, or to one found through the owning frame.
 */
#include "workspaces/shared/VNLAbstractNavigator.h"

#include "IVNLAppDesktop.h"
#include "IVNLDesktop.h"
#include "IVNLFrame.h"
#include "IVNLNavigatorChangePlugin.h"
#include "IVNLUIService.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>

#include <exception>

namespace {
Q_LOGGING_CATEGORY(lcNavigator, "contrava.navigator")

const QString NavigatorSizeKey = QStringLiteral("NavigatorSize");

// The UI service of a frame: the frame itself or the nearest owner that is one (the workspace frame).
IVNLUIService* uiServiceOf(IVNLFrame* frame)
{
    // The limit of 64 frames ends the search even if the owners form a loop.
    for (int depth = 0; frame && depth < 64; ++depth, frame = frame->getOwner()) {
        if (auto* service = dynamic_cast<IVNLUIService*>(frame))
            return service;
    }
    return nullptr;
}
} // namespace

VNLAbstractNavigator::VNLAbstractNavigator(const QList<VNLFrameInfo>& items,
                                           IVNLNavigatorChangePlugin* plugin, NaviPosition position)
    : QWidget(nullptr), m_items(items), m_plugin(plugin), m_position(position)
{
}

VNLAbstractNavigator::~VNLAbstractNavigator() = default;

QString VNLAbstractNavigator::captionOf(const VNLFrameInfo& item)
{
    return item.text2.isEmpty() ? item.name : item.text2;
}

int VNLAbstractNavigator::indexOfItem(const QString& name) const
{
    // An item without a caption has an empty text2, which an empty name would otherwise match.
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < m_items.size(); ++i) {
        const VNLFrameInfo& item = m_items[i];
        if (item.name.compare(name, Qt::CaseInsensitive) == 0 ||
            item.text2.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool VNLAbstractNavigator::setCurrent(const QString& name, const QString&)
{
    const int index = indexOfItem(name);
    if (index < 0)
        return false;
    // The index is moved without reporting a choice, so the plug-in is not asked.
    setCurrentIndex(index);
    return true;
}

void VNLAbstractNavigator::refresh(const QStringList& itemNames)
{
    QList<VNLFrameInfo> items;
    for (const QString& name : itemNames) {
        VNLFrameInfo item;
        item.name = name;
        // Names must match exactly here, case included; an unknown name becomes an item with only
        // its name set.
        for (const VNLFrameInfo& known : qAsConst(m_items)) {
            if (known.name == name) {
                item = known;
                break;
            }
        }
        items.append(item);
    }
    refresh(items);
}

void VNLAbstractNavigator::refresh(const QList<VNLFrameInfo>& items)
{
    if (m_items.isEmpty())
        return;
    // The name is remembered, not the index, because positions may shift: with B current in A, B,
    // C, a refresh to B, C moves the index from 1 to 0.
    const QString current =
        m_currentIndex >= 0 && m_currentIndex < m_items.size() ? m_items[m_currentIndex].name : QString();
    m_items = items;
    rebuild();
    if (m_items.isEmpty())
        return;
    // When the former item is gone, indexOfItem gives -1 and the first item becomes current.
    const int index = qMax(0, indexOfItem(current));
    setCurrentIndex(index);
    doCurrentChanged(index);
}

void VNLAbstractNavigator::setCurrentIndex(int index)
{
    m_currentIndex = index;
}

int VNLAbstractNavigator::navigatorSize() const
{
    return m_navigatorSize;
}

void VNLAbstractNavigator::rebuild() {}

void VNLAbstractNavigator::doCurrentChanged(int index)
{
    // The switch may change the selection and come back here; without this check the plug-in would
    // be asked again inside its own call.
    if (m_changing)
        return;
    const QString name = index >= 0 && index < m_items.size() ? m_items[index].name : QString();
    reportChoice(name, QString());
}

void VNLAbstractNavigator::doCurrentChanged(GString curFrameName, GString params)
{
    if (m_changing)
        return;
    reportChoice(curFrameName, params);
}

void VNLAbstractNavigator::reportChoice(const QString& name, const QString& params)
{
    m_changing = true;
    bool accepted = false;
    // An exception is stopped here so that it does not pass into Qt's signal delivery, and each
    // handler clears the flag, as later choices would otherwise be ignored.
    try {
        accepted = m_plugin && m_plugin->navigatorChanged(name, params);
    } catch (const std::exception& e) {
        qCWarning(lcNavigator) << "Switching to" << name << "failed:" << e.what();
        m_changing = false;
        return;
    } catch (...) {
        qCWarning(lcNavigator) << "Switching to" << name << "failed with an unknown exception";
        m_changing = false;
        return;
    }
    // After a refusal the flag stays set, so choices arriving before the undo event are dropped. A
    // missing plug-in counts as a refusal.
    if (accepted)
        m_changing = false;
    else
        QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(UndoChoiceEvent)));
}

void VNLAbstractNavigator::customEvent(QEvent* event)
{
    if (event->type() != static_cast<QEvent::Type>(UndoChoiceEvent)) {
        QWidget::customEvent(event);
        return;
    }
    // The signals the undo causes arrive while the flag is still set and are ignored.
    undoChoice();
    m_changing = false;
}

void VNLAbstractNavigator::undoChoice()
{
    // Reporting a choice does not move m_currentIndex, so it still names the item to return to.
    setCurrentIndex(m_currentIndex);
}

void VNLAbstractNavigator::setSettingsStore(IVNLDesktop* desktop, const QString& section)
{
    m_desktop = desktop;
    m_section = section;
}

bool VNLAbstractNavigator::settingsStore(IVNLDesktop*& desktop, QString& section) const
{
    // A store set explicitly wins over the owning frame's desktop.
    if (m_desktop) {
        desktop = m_desktop;
        section = m_section;
        return true;
    }
    // The plug-in is usually the frame itself; if it is null or no frame, the cast gives null and
    // the lookup ends with false.
    auto* frame = dynamic_cast<IVNLFrame*>(m_plugin);
    IVNLUIService* service = uiServiceOf(frame);
    IVNLAppDesktop* appDesktop = service ? service->getDesktop() : nullptr;
    if (!appDesktop)
        return false;
    desktop = appDesktop;
    // A service is only found starting from a non-null frame, so frame is valid here.
    section = frame->getFrameURL();
    return true;
}

int VNLAbstractNavigator::readSetting(const QString& key, int defaultValue) const
{
    IVNLDesktop* desktop = nullptr;
    QString section;
    if (!settingsStore(desktop, section))
        return defaultValue;
    return static_cast<int>(desktop->readInteger(section, key, defaultValue));
}

void VNLAbstractNavigator::writeSetting(const QString& key, int value)
{
    IVNLDesktop* desktop = nullptr;
    QString section;
    if (settingsStore(desktop, section))
        desktop->writeInteger(section, key, value);
}

void VNLAbstractNavigator::loadState()
{
    // Without a store, readSetting returns the default of 30.
    m_navigatorSize = readSetting(NavigatorSizeKey, DefaultNavigatorSize);
}

void VNLAbstractNavigator::saveState()
{
    if (m_navigatorSize != DefaultNavigatorSize)
        writeSetting(NavigatorSizeKey, m_navigatorSize);
}
