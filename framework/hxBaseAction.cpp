/*
 * Takes an action from its trigger to the logged outcome and keeps the table that creates actions
 * by name. The trigger and the global shortcut are both connected to run(), so either way passes
 * the modal-window check, the usage report and doAction(). The factory table is shared by the
 * whole process and guarded by its mutex. A name must be registered, the built-in ones through
 * registerBuiltinActions, before createByName can find it.
 */
#include "hxBaseAction.h"

#include "KVXCollector.h"
#include "KVXGlobalShortCut.h"
#include "KVXLog.h"
#include "KVXSeparatorAction.h"
#include "hxSpacerAction.h"

#include <QApplication>
#include <QHash>
#include <QMutex>
#include <QWidget>

namespace {

struct ActionFactories
{
    QMutex mutex;
    QHash<QString, std::function<hxBaseAction*()>> byName;
};

ActionFactories& factories()
{
    // Built on first use, so registration also works from static initializers that run before
    // main().
    static ActionFactories table;
    return table;
}

} // namespace

hxBaseAction::hxBaseAction() : VNLAction(QString(), QString(), QString())
{
    connect(this, qOverload<bool>(&VNLAction::triggered), this, &hxBaseAction::run, Qt::UniqueConnection);
}

hxBaseAction::~hxBaseAction()
{
    // The shortcut's parent is the application, not this action, so without this line it would
    // live on after the action.
    delete m_pGlobalShortCut;
}

QString hxBaseAction::getName() const
{
    // metaObject() is virtual, so this gives the subclass's name; a subclass without Q_OBJECT
    // would report its nearest base that has the macro.
    return QString::fromLatin1(metaObject()->className());
}

QIcon hxBaseAction::getIcon(IconType) const
{
    return QIcon(m_sIconName);
}

void hxBaseAction::setShortcut(const QString& keyText)
{
    VNLAction::setShortcut(keyText);
    if (!m_bGlobalShortcut)
        return;
    // Only the newest global shortcut is kept; the one before is released with its grab.
    delete m_pGlobalShortCut;
    // Cleared before the return for an empty text, or the destructor would delete the same object
    // again.
    m_pGlobalShortCut = nullptr;
    if (keyText.isEmpty())
        return;
    m_pGlobalShortCut = new KVXGlobalShortCut(keyText, qApp);
    connect(m_pGlobalShortCut, &KVXGlobalShortCut::activated, this, &hxBaseAction::run, Qt::UniqueConnection);
    KVXLog::logInfo(QStringLiteral("set global shortcut[%1] for action: %2").arg(keyText, getCaption()));
}

void hxBaseAction::setCaption(const QString& caption)
{
    VNLAction::setCaption(caption);
    // The QPointer turns null when the widget is destroyed elsewhere, so the test also covers a
    // widget that is already gone.
    if (m_pWidget)
        m_pWidget->setObjectName(caption);
}

void hxBaseAction::setEnable(bool enable)
{
    m_bEnabled = enable;
    if (m_pWidget)
        m_pWidget->setEnabled(enable);
}

int hxBaseAction::actionType()
{
    return m_nActionType;
}

bool hxBaseAction::doAction()
{
    return true;
}

bool hxBaseAction::QueryEnable()
{
    return true;
}

bool hxBaseAction::QueryVisible()
{
    return true;
}

void hxBaseAction::run()
{
    if (QApplication::activeModalWidget())
        return;
    // Sent before the work is done, so an action that then fails is reported as used too.
    if (m_bSupportCollection)
        IKVXSingleton<KVXCollector>::getInstance()->sendEvent(m_sGroupName, getCaption(), {}, m_nFnCode);
    // A command that runs a modal box may go with its window while the box runs.
    const QString caption = getCaption();
    if (doAction())
        KVXLog::logInfo(QStringLiteral("[Action]: %1 done.").arg(caption));
    else
        KVXLog::logError(QStringLiteral("[Action]: %1 run failed").arg(caption));
}

void hxBaseAction::registerActionFactory(const QString& typeName, std::function<hxBaseAction*()> factory)
{
    QMutexLocker lock(&factories().mutex);
    // Registering a name again replaces the earlier factory.
    factories().byName.insert(typeName, std::move(factory));
}

void hxBaseAction::registerBuiltinActions()
{
    registerActionType<KVXSeparatorAction>("KVXSeparatorAction");
    registerActionType<hxSpacerAction>("hxSpacerAction");
}

hxBaseAction* hxBaseAction::createByName(const QString& typeName)
{
    std::function<hxBaseAction*()> factory;
    {
        // The factory is copied under the lock but called after its release: the mutex is not
        // recursive, so an action whose constructor used the table would otherwise block itself.
        QMutexLocker lock(&factories().mutex);
        factory = factories().byName.value(typeName);
    }
    return factory ? factory() : nullptr;
}
