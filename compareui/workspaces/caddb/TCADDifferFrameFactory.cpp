/*
 * Lets a host create and drive the comparison frame through free functions that take only the
 * general frame interface. Most of them pass straight on to the shared factory template, set up
 * here for this frame type. Opening a pair of files and refilling a tool bar are done here, using
 * the views and the frame that the factory finds.
 */
#include "workspaces/caddb/TCADDifferFrameFactory.h"

#include "VNLAction.h"
#include "workspaces/caddb/TCADCompareWidgets.h"
#include "workspaces/caddb/TCADDifferFrame.h"
#include "workspaces/caddb/TCADFileViewWidget.h"
#include "workspaces/shared/CompareFrameFactory.h"

#include <QPointer>
#include <QToolBar>

using Factory = CompareFrameFactory<TCADDifferFrame>;

IVNLFrame* createTCADDifferFrame(QWidget* parent, IVNLFrame* owner, IVNLUIService* service,
                                 const QString& parentURL, const QString& name)
{
    return Factory::create(parent, owner, service, parentURL, name);
}

QWidget* tcadDifferFrameWidget(IVNLFrame* frame)
{
    return Factory::widget(frame);
}

TCADCompareWidgets* tcadDifferFrameCompareWidgets(IVNLFrame* frame)
{
    return Factory::compareWidgets(frame);
}

TCADFileViewWidget* tcadDifferFrameView1(IVNLFrame* frame)
{
    return Factory::view1(frame);
}

TCADFileViewWidget* tcadDifferFrameView2(IVNLFrame* frame)
{
    return Factory::view2(frame);
}

void tcadDifferFrameOpenPair(IVNLFrame* frame, const QString& file1, const QString& file2)
{
    // Both views are looked up before the first file is opened. A failed open can wait on a
    // message, and the second view may be gone afterwards; its pointer is then null and the second
    // open is skipped.
    QPointer<TCADFileViewWidget> view1(Factory::view1(frame));
    QPointer<TCADFileViewWidget> view2(Factory::view2(frame));
    if (view1)
        view1->open(file1, false, QStringLiteral("Model"));
    if (view2)
        view2->open(file2, false, QStringLiteral("Model"));
}

void tcadDifferFrameResetToolBar(IVNLFrame* frame, QToolBar* bar)
{
    TCADDifferFrame* differ = Factory::frame(frame);
    if (!differ || !bar)
        return;
    // Emptied first, so that a repeated call does not leave old entries behind. The actions then
    // go in by the frame's own order, without those that have no Qt action.
    bar->clear();
    for (VNLAction* action : differ->frameActions())
        if (QAction* q = action->qAction())
            bar->addAction(q);
}

void tcadDifferFrameLogRecordChanged(IVNLFrame* frame, HDCompareRecord& record, HDCompareInfo& info)
{
    Factory::logRecordChanged(frame, record, info);
}
