/*
 * Lets a host create and drive a drawing compare frame through plain functions that take an
 * IVNLFrame pointer. They pass their arguments on to CompareFrameFactory, instantiated here for
 * HDDifferFrame; only hdDifferFrameAlign goes a step further and acts on the workspace it gets
 * back.
 */
#include "workspaces/drawing/HDDifferFrameFactory.h"

#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDDifferFrame.h"
#include "workspaces/shared/CompareFrameFactory.h"

using Factory = CompareFrameFactory<HDDifferFrame>;

IVNLFrame* createHDDifferFrame(QWidget* parent, IVNLFrame* owner, IVNLUIService* service,
                               const QString& parentURL, const QString& name)
{
    return Factory::create(parent, owner, service, parentURL, name);
}

QWidget* hdDifferFrameWidget(IVNLFrame* frame)
{
    return Factory::widget(frame);
}

HDCompareWidgets* hdDifferFrameCompareWidgets(IVNLFrame* frame)
{
    return Factory::compareWidgets(frame);
}

HDFileViewWidget* hdDifferFrameView1(IVNLFrame* frame)
{
    return Factory::view1(frame);
}

HDFileViewWidget* hdDifferFrameView2(IVNLFrame* frame)
{
    return Factory::view2(frame);
}

bool hdDifferFrameAlign(IVNLFrame* frame)
{
    HDCompareWidgets* workspace = Factory::compareWidgets(frame);
    // Without a workspace the && stops before the call and the answer is false, the same as when
    // placeOpenedPair() itself returns false.
    return workspace && workspace->placeOpenedPair();
}

void hdDifferFrameResetToolBar(IVNLFrame* frame, QToolBar* bar)
{
    Factory::resetToolBar(frame, bar);
}

void hdDifferFrameLogRecordChanged(IVNLFrame* frame, HDCompareRecord& record, HDCompareInfo& info)
{
    Factory::logRecordChanged(frame, record, info);
}
