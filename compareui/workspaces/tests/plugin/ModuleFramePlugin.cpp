// A library with its own copy of the module-frame base, as a UI plug-in has: the tests ask its frames
// what they are from another library.
#include "VNLModuleGroupFrame.h"

namespace {
class PluginModuleFrame : public VNLModuleGroupFrame
{
    Q_OBJECT
};
} // namespace

extern "C" Q_DECL_EXPORT QWidget* createPluginModuleFrame()
{
    return new PluginModuleFrame;
}

extern "C" Q_DECL_EXPORT QWidget* createPluginPlainFrame()
{
    return new VNLFrame;
}

#include "ModuleFramePlugin.moc"
