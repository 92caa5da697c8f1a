#pragma once

#include <QObject>
#include <QString>

class IVNLFrame;

// Makes the frame of one item. The destructor comes after the two operations so that their places in the
// table stay where plug-ins built against the older table expect them; frames delete factories normally.
class __attribute__((visibility("default"))) IVNLFrameFactory
{
public:
    // A new frame, already given its frame info and initialised.
    virtual IVNLFrame* createFrame() = 0;
    // The item name under which the frame is created.
    virtual const QString& frameName() = 0;
    virtual ~IVNLFrameFactory() {}
};

Q_DECLARE_INTERFACE(IVNLFrameFactory, "IVNLFrameFactory")
