/*
 * Allocates a compare frame and runs its init() before handing out the pointer.
 */
#include "workspaces/TCADDifferFrameFactory.h"

#include "workspaces/TCADDifferFrame.h"

IVNLFrame* createTCADDifferFrame(IVNLFrame* owner, IVNLUIService* service, const QString& parentURL)
{
    auto* frame = new TCADDifferFrame;
    frame->init(owner, service, parentURL);
    return frame;
}
