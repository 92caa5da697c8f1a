#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class IVNLActionContainer;
class IVNLFrameFactory;
class IVNLMenuBar;
class IVNLToolBar;

class __attribute__((visibility("default"))) IVNLFrameExtension
{
public:
    virtual ~IVNLFrameExtension() {}
    // Pushes the extension's factories into the frame.
    virtual void registerFrameFactory(std::vector<IVNLFrameFactory*>& factories) = 0;
    // initActions, initToolBar and initPopupMenu run on the frame's first activation only.
    virtual void initActions(IVNLActionContainer* container) = 0;
    virtual void initToolBar(IVNLToolBar* toolBar) = 0;
    virtual void initPopupMenu(IVNLMenuBar* menuBar) = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
};

Q_DECLARE_INTERFACE(IVNLFrameExtension, "IVNLFrameExtension")
