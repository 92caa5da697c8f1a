/*
 * Represents one frame in a tree: each frame can name its owner and find a child by name. It also
 * hands out the action container, tool bar and popup menu, the same three types that a frame
 * extension fills.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class IVNLActionContainer;
class IVNLMenuBar;
class IVNLToolBar;

class __attribute__((visibility("default"))) IVNLFrame
{
public:
    virtual ~IVNLFrame() {}
    /* Returns a reference, so the implementation must keep the string in storage that outlives the
       call; a temporary would dangle. */
    virtual const QString& getFrameName() = 0;
    virtual QString getFrameURL() = 0;
    virtual IVNLFrame* getOwner() = 0;
    virtual IVNLFrame* getChildFrame(const QString& name) = 0;
    virtual IVNLActionContainer* getActionContainer() = 0;
    virtual IVNLToolBar* getToolBar() = 0;
    virtual IVNLMenuBar* getPopupMenu() = 0;
    virtual bool canClose() = 0;
    /* The call has no result, so handled is the only answer; set it before calling. */
    virtual void execute(const QString& command, bool& handled, int, int) = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    virtual void setItemVisible(const QString& itemName, bool visible) = 0;
    virtual void refreshNavigator() = 0;
    virtual void refreshActions() = 0;
};

/* IVNLUIService derives from this class virtually, so going from a frame to the service takes a
   dynamic_cast; static_cast does not compile. */
Q_DECLARE_INTERFACE(IVNLFrame, "IVNLFrame")
