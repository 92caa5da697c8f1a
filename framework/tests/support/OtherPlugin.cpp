// A valid Qt plug-in of some other interface: the framework must refuse to start it.
#include <QObject>
#include <QtPlugin>

class OtherPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.example.SomethingElse/1.0")
};

#include "OtherPlugin.moc"
