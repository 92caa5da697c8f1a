#include "workspaces/caddb/TCADDifferFrameFactory.h"

#include "VNLAction.h"
#include "workspaces/caddb/TCADCompareWidgets.h"
#include "workspaces/caddb/TCADDifferFrame.h"
#include "workspaces/caddb/TCADFileViewWidget.h"
#include "workspaces/shared/HostedFrameInit.h"

#include <QPointer>
#include <QToolBar>

namespace {

TCADDifferFrame* differFrame(IVNLFrame* frame)
{
    return dynamic_cast<TCADDifferFrame*>(frame);
}

} // namespace

IVNLFrame* createTCADDifferFrame(QWidget* parent, IVNLFrame* owner, IVNLUIService* service,
                                 const QString& parentURL, const QString& name)
{
    return makeHostedFrame<TCADDifferFrame>(parent, owner, service, parentURL, name);
}

QWidget* tcadDifferFrameWidget(IVNLFrame* frame)
{
    return differFrame(frame);
}

TCADCompareWidgets* tcadDifferFrameCompareWidgets(IVNLFrame* frame)
{
    TCADDifferFrame* differ = differFrame(frame);
    return differ ? differ->compareWidgets() : nullptr;
}

TCADFileViewWidget* tcadDifferFrameView1(IVNLFrame* frame)
{
    TCADCompareWidgets* workspace = tcadDifferFrameCompareWidgets(frame);
    return workspace ? workspace->getView1() : nullptr;
}

TCADFileViewWidget* tcadDifferFrameView2(IVNLFrame* frame)
{
    TCADCompareWidgets* workspace = tcadDifferFrameCompareWidgets(frame);
    return workspace ? workspace->getView2() : nullptr;
}

void tcadDifferFrameOpenPair(IVNLFrame* frame, const QString& file1, const QString& file2)
{
    QPointer<TCADFileViewWidget> view1(tcadDifferFrameView1(frame));
    QPointer<TCADFileViewWidget> view2(tcadDifferFrameView2(frame));
    if (view1)
        view1->open(file1, false, QStringLiteral("Model"));
    if (view2)
        view2->open(file2, false, QStringLiteral("Model"));
}

void tcadDifferFrameResetToolBar(IVNLFrame* frame, QToolBar* bar)
{
    TCADDifferFrame* differ = differFrame(frame);
    if (!differ || !bar)
        return;
    bar->clear();
    for (VNLAction* action : differ->frameActions())
        if (QAction* q = action->qAction())
            bar->addAction(q);
}

void tcadDifferFrameLogRecordChanged(IVNLFrame* frame, HDCompareRecord& record, HDCompareInfo& info)
{
    if (TCADDifferFrame* differ = differFrame(frame))
        differ->compareWidgets()->onLogRecordChanged(record, info);
}
