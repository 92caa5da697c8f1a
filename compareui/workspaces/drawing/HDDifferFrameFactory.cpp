#include "workspaces/drawing/HDDifferFrameFactory.h"

#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDDifferFrame.h"
#include "workspaces/shared/HostedFrameInit.h"

namespace {

HDDifferFrame* differFrame(IVNLFrame* frame)
{
    return dynamic_cast<HDDifferFrame*>(frame);
}

} // namespace

IVNLFrame* createHDDifferFrame(QWidget* parent, IVNLFrame* owner, IVNLUIService* service,
                               const QString& parentURL, const QString& name)
{
    return makeHostedFrame<HDDifferFrame>(parent, owner, service, parentURL, name);
}

QWidget* hdDifferFrameWidget(IVNLFrame* frame)
{
    return differFrame(frame);
}

HDCompareWidgets* hdDifferFrameCompareWidgets(IVNLFrame* frame)
{
    HDDifferFrame* differ = differFrame(frame);
    return differ ? differ->compareWidgets() : nullptr;
}

HDFileViewWidget* hdDifferFrameView1(IVNLFrame* frame)
{
    HDDifferFrame* differ = differFrame(frame);
    return differ ? differ->getView1() : nullptr;
}

HDFileViewWidget* hdDifferFrameView2(IVNLFrame* frame)
{
    HDDifferFrame* differ = differFrame(frame);
    return differ ? differ->getView2() : nullptr;
}

bool hdDifferFrameAlign(IVNLFrame* frame)
{
    HDDifferFrame* differ = differFrame(frame);
    return differ && differ->compareWidgets()->alignDrawings();
}

void hdDifferFrameResetToolBar(IVNLFrame* frame, QToolBar* bar)
{
    if (HDDifferFrame* differ = differFrame(frame))
        differ->resetToolBar(bar);
}

void hdDifferFrameLogRecordChanged(IVNLFrame* frame, HDCompareRecord& record, HDCompareInfo& info)
{
    if (HDDifferFrame* differ = differFrame(frame))
        differ->onLogRecordChanged(record, info);
}
