// UI plug-in libraries for the program's tests, built in three kinds from this file:
//   CONTRAVA_TEST_PLUGIN_KIND 1: a facade whose plug-in gives the workspace frame the module frames "VIEW"
//     and "COMPARE"; a "COMPARE" frame shows the next compare request of the application (sigCompare);
//   2: the export answers null;
//   3: no export at all.
#include "IVNLFrameExtension.h"
#include "IVNLFrameFactory.h"
#include "IVNLUIPlugin.h"
#include "IVNLUIPluginFacade.h"
#include "IVNLUIService.h"
#include "VNLFrame.h"
#include "VNLFrameInfo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QResizeEvent>

#if CONTRAVA_TEST_PLUGIN_KIND == 1

namespace {

// A frame whose whole face is one label. The factory's name decides what it does: "VIEW" only
// shows its text, while "COMPARE" also listens for a compare request.
class TestModuleFrame : public VNLFrame
{
    Q_OBJECT
public:
    explicit TestModuleFrame(const QString& name)
    {
        VNLFrameInfo info;
        info.name = name;
        setFrameInfo(info);
        setObjectName(QStringLiteral("TestModuleFrame_") + name);
        m_label = new QLabel(QStringLiteral("%1 module frame of the test plug-in").arg(name), this);
        m_label->setObjectName(QStringLiteral("TestModuleLabel"));
        m_label->setAlignment(Qt::AlignCenter);
        // The connection goes by signature text, so the application's class need not be known
        // here. If the application has no such signal, connect fails at run time and m_request
        // stays invalid.
        if (name == QLatin1String("COMPARE"))
            m_request = connect(QCoreApplication::instance(), SIGNAL(sigCompare(QString, QString)), this,
                                SLOT(takeCompareRequest(QString, QString)));
    }

protected:
    // The label is in no layout, so it gets the frame's full rectangle by hand at each resize.
    void resizeEvent(QResizeEvent* event) override
    {
        VNLFrame::resizeEvent(event);
        m_label->setGeometry(rect());
    }

private slots:
    // Each compare frame hosts the one request that follows its creation.
    void takeCompareRequest(const QString& file1, const QString& file2)
    {
        // Disconnecting first leaves later requests to frames made later; this one keeps its first
        // pair.
        disconnect(m_request);
        // A dynamic property can be read by name through QObject, without this class's
        // declaration.
        setProperty("comparePair", QStringList{file1, file2});
        // Both names go into one arg call: a "%2" inside file1 stays as it is, where chained calls
        // would replace it with file2.
        m_label->setText(QStringLiteral("COMPARE\n%1\n<->\n%2").arg(file1, file2));
    }

private:
    QLabel* m_label = nullptr;
    QMetaObject::Connection m_request;
};

class TestModuleFactory : public IVNLFrameFactory
{
public:
    TestModuleFactory(IVNLUIService* service, const QString& name) : m_service(service), m_name(name) {}
    IVNLFrame* createFrame() override
    {
        auto* frame = new TestModuleFrame(m_name);
        // The service may itself be a frame, which then becomes the owner. If the cast gives null,
        // the frame starts with no owner and an empty parent URL.
        auto* owner = dynamic_cast<IVNLFrame*>(m_service);
        frame->init(owner, m_service, owner ? owner->getFrameURL() : QString());
        return frame;
    }
    const QString& frameName() override { return m_name; }

private:
    IVNLUIService* m_service;
    QString m_name;
};

class TestWorkspaceExtension : public QObject, public IVNLFrameExtension
{
    Q_OBJECT
    Q_INTERFACES(IVNLFrameExtension)
public:
    explicit TestWorkspaceExtension(IVNLUIService* service) : m_service(service) {}
    void registerFrameFactory(std::vector<IVNLFrameFactory*>& factories) override
    {
        // Each call appends two new factories and keeps no pointer to them, so calling twice on
        // one list gives duplicates.
        factories.push_back(new TestModuleFactory(m_service, QStringLiteral("VIEW")));
        factories.push_back(new TestModuleFactory(m_service, QStringLiteral("COMPARE")));
    }
    void initActions(IVNLActionContainer*) override {}
    void initToolBar(IVNLToolBar*) override {}
    void initPopupMenu(IVNLMenuBar*) override {}
    void activate() override {}
    void deactivate() override {}

private:
    IVNLUIService* m_service;
};

class TestUIPlugin : public QObject, public IVNLUIPlugin
{
    Q_OBJECT
    Q_INTERFACES(IVNLUIPlugin)
public:
    explicit TestUIPlugin(IVNLUIService* service) : m_extension(service) {}
    IVNLFrameExtension* getFrameExtension(const QString& frameURL) override
    {
        // The match is exact and case-sensitive. The pointer leads to a member of the plug-in, so
        // it is valid only while the plug-in lives and must not be deleted.
        return frameURL == QLatin1String("workspace") ? &m_extension : nullptr;
    }

private:
    TestWorkspaceExtension m_extension;
};

class TestUIPluginFacade : public IVNLUIPluginFacade
{
public:
    void releaseHook() override {}
    IVNLUIPlugin* createUIPlugin(IVNLUIService* service) override { return new TestUIPlugin(service); }
};

} // namespace

// C linkage keeps the symbol name unmangled for lookup by name, and default visibility exports it
// even when the build hides symbols.
extern "C" __attribute__((visibility("default"))) IVNLUIPluginFacade* getUIPluginFacade()
{
    // Built on the first call and shared by later ones; callers must not delete it.
    static TestUIPluginFacade facade;
    return &facade;
}

#include "ContravaTestPlugin.moc"

#elif CONTRAVA_TEST_PLUGIN_KIND == 2

// Here the symbol is found and the call succeeds, so a loader has to check the returned pointer as
// well.
extern "C" __attribute__((visibility("default"))) IVNLUIPluginFacade* getUIPluginFacade()
{
    return nullptr;
}

#else

// Gives the library an export under another name: it loads, but looking up getUIPluginFacade finds
// nothing.
extern "C" __attribute__((visibility("default"))) int somethingElse()
{
    return 3;
}

#endif
