// A UI plug-in library for the tests: built with its own copy of the framework, reached only through
// getUIPluginFacade and the interfaces.
#include "IVNLActionContainer.h"
#include "IVNLFrameExtension.h"
#include "IVNLFrameFactory.h"
#include "IVNLUIPlugin.h"
#include "IVNLUIPluginFacade.h"
#include "VNLAction.h"

#include <QObject>

namespace {

// Offers one command to the frame and leaves the other hooks empty, so a test can tell that the
// plug-in was reached.
class TestFrameExtension : public QObject, public IVNLFrameExtension
{
    Q_OBJECT
    Q_INTERFACES(IVNLFrameExtension)
public:
    void registerFrameFactory(std::vector<IVNLFrameFactory*>&) override {}
    void initActions(IVNLActionContainer* container) override
    {
        // No container means there is nothing to fill, and no action is created that nobody would
        // take.
        if (container)
            container->addAction(new VNLAction("PluginCommand", "Plug-in command", ""));
    }
    void initToolBar(IVNLToolBar*) override {}
    void initPopupMenu(IVNLMenuBar*) override {}
    void activate() override {}
    void deactivate() override {}
};

// The extension is a member, so the pointer handed out lives only as long as this plug-in.
class TestUIPlugin : public QObject, public IVNLUIPlugin
{
    Q_OBJECT
    Q_INTERFACES(IVNLUIPlugin)
public:
    // Exactly "Main" gets the extension; the comparison is case-sensitive, and any other frame
    // gets null.
    IVNLFrameExtension* getFrameExtension(const QString& frameURL) override
    {
        return frameURL == QLatin1String("Main") ? &m_extension : nullptr;
    }

private:
    TestFrameExtension m_extension;
};

class TestUIPluginFacade : public IVNLUIPluginFacade
{
public:
    void releaseHook() override {}
    // Each call makes a new plug-in.
    IVNLUIPlugin* createUIPlugin(IVNLUIService*) override { return new TestUIPlugin; }
};

} // namespace

// C linkage keeps the symbol name unmangled, and default visibility exports it even when the
// library hides its symbols.
extern "C" __attribute__((visibility("default"))) IVNLUIPluginFacade* getUIPluginFacade()
{
    // One facade serves all calls; the caller must not delete it.
    static TestUIPluginFacade facade;
    return &facade;
}

#include "TestUIPlugin.moc"
