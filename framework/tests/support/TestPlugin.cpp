// A framework plug-in for the tests; TEST_PLUGIN_RESULT is what its initialize() answers. It notes each
// start in the application's property "initializedPlugins".
#include "hxPluginInterface.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVariant>

class TestPlugin : public QObject, public hxPluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID hxPluginInterface_iid)
    Q_INTERFACES(hxPluginInterface)
public:
    bool initialize() override
    {
        QStringList started = QCoreApplication::instance()->property("initializedPlugins").toStringList();
        started << QStringLiteral(TEST_PLUGIN_NAME);
        QCoreApplication::instance()->setProperty("initializedPlugins", started);
        return TEST_PLUGIN_RESULT;
    }
};

#include "TestPlugin.moc"
