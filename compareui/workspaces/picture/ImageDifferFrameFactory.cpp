#include "workspaces/picture/ImageDifferFrameFactory.h"

#include "workspaces/picture/ImageCompareWidgets.h"
#include "workspaces/picture/ImageDifferFrame.h"
#include "workspaces/shared/HostedFrameInit.h"

#include "VNLAction.h"

#include <QAction>
#include <QToolBar>

#include <cstddef>

namespace {

ImageDifferFrame* differFrame(IVNLFrame* frame)
{
    return dynamic_cast<ImageDifferFrame*>(frame);
}

// The ribbon's Offset and View groups, as the tool bar of a host without the ribbon shows them.
const char* const OffsetTools[] = {"acAlign", "acAlignUp", "acAlignDown", "acAlignLeft", "acAlignRight"};
const char* const ViewTools[] = {"acFullScreen", "acSideBySide", "acOverlayView"};

template <std::size_t N> void addTools(ImageDifferFrame* differ, QToolBar* bar, const char* const (&names)[N])
{
    bar->addSeparator();
    for (const char* name : names) {
        VNLAction* action = differ->action(QString::fromLatin1(name));
        if (action && action->qAction())
            bar->addAction(action->qAction());
    }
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

void imageDifferFrameResetHostToolBar(IVNLFrame* frame, QToolBar* bar)
{
    ImageDifferFrame* differ = differFrame(frame);
    if (!differ || !bar)
        return;
    differ->resetToolBar(bar);
    addTools(differ, bar, OffsetTools);
    addTools(differ, bar, ViewTools);
}

void imageDifferFrameLogRecordChanged(IVNLFrame* frame, HDCompareRecord& record, HDCompareInfo& info)
{
    if (ImageDifferFrame* differ = differFrame(frame))
        differ->compareWidgets()->onLogRecordChanged(record, info);
}
