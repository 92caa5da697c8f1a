/*
 * Lets a host work with a picture compare frame through plain functions and IVNLFrame pointers,
 * without knowing the frame's class. createImageDifferFrame() makes the frame; the other functions
 * find the ImageDifferFrame behind the pointer and pass the request to it or to its compare
 * widgets. A null frame or one of another kind gives null or no action.
 */
#include "workspaces/ImageDifferFrameFactory.h"

#include "workspaces/ImageCompareWidgets.h"
#include "workspaces/ImageDifferFrame.h"
#include "workspaces/HostedFrameInit.h"

namespace {

ImageDifferFrame* differFrame(IVNLFrame* frame)
{
    // dynamic_cast gives null for a null pointer as well as for another class, so one test covers
    // both.
    return dynamic_cast<ImageDifferFrame*>(frame);
}

} // namespace

IVNLFrame* createImageDifferFrame(QWidget* parent, IVNLFrame* owner, IVNLUIService* service,
                                  const QString& parentURL, const QString& name)
{
    return makeHostedFrame<ImageDifferFrame>(parent, owner, service, parentURL, name);
}

QWidget* imageDifferFrameWidget(IVNLFrame* frame)
{
    return differFrame(frame);
}

ImageCompareWidgets* imageDifferFrameCompareWidgets(IVNLFrame* frame)
{
    ImageDifferFrame* differ = differFrame(frame);
    return differ ? differ->compareWidgets() : nullptr;
}

ImageFileViewWidget* imageDifferFrameView1(IVNLFrame* frame)
{
    ImageDifferFrame* differ = differFrame(frame);
    return differ ? differ->compareWidgets()->getView1() : nullptr;
}

ImageFileViewWidget* imageDifferFrameView2(IVNLFrame* frame)
{
    ImageDifferFrame* differ = differFrame(frame);
    return differ ? differ->compareWidgets()->getView2() : nullptr;
}

void imageDifferFrameResetToolBar(IVNLFrame* frame, QToolBar* bar)
{
    if (ImageDifferFrame* differ = differFrame(frame))
        differ->resetToolBar(bar);
}

void imageDifferFrameLogRecordChanged(IVNLFrame* frame, HDCompareRecord& record, HDCompareInfo& info)
{
    if (ImageDifferFrame* differ = differFrame(frame))
        differ->compareWidgets()->onLogRecordChanged(record, info);
}
