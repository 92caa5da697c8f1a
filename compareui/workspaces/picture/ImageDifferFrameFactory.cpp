/*
 * Lets a host create and drive the picture comparison frame through plain functions, holding it
 * only as an IVNLFrame. Nearly all of them forward to the shared factory template; filling the
 * host's tool bar is the one with steps of its own.
 */
#include "workspaces/picture/ImageDifferFrameFactory.h"

#include "workspaces/picture/ImageCompareWidgets.h"
#include "workspaces/picture/ImageDifferFrame.h"
#include "workspaces/shared/CompareFrameFactory.h"

#include "VNLAction.h"

#include <QAction>
#include <QToolBar>

#include <cstddef>

using Factory = CompareFrameFactory<ImageDifferFrame>;

namespace {

// The ribbon's Offset and View groups, as the tool bar of a host without the ribbon shows them.
const char* const OffsetTools[] = {"acAlign", "acAlignUp", "acAlignDown", "acAlignLeft", "acAlignRight"};
// These names are looked up as text, so they must match the ones given in
// ImageDifferFrame::createGroupFile; a name that finds no action is skipped.
const char* const ViewTools[] = {"acFullScreen", "acSideBySide", "acOverlayView"};

// Taking the array by reference keeps its length N, which the loop needs; a plain pointer would
// lose it.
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
    return Factory::create(parent, owner, service, parentURL, name);
}

QWidget* imageDifferFrameWidget(IVNLFrame* frame)
{
    return Factory::widget(frame);
}

ImageCompareWidgets* imageDifferFrameCompareWidgets(IVNLFrame* frame)
{
    return Factory::compareWidgets(frame);
}

ImageFileViewWidget* imageDifferFrameView1(IVNLFrame* frame)
{
    return Factory::view1(frame);
}

ImageFileViewWidget* imageDifferFrameView2(IVNLFrame* frame)
{
    return Factory::view2(frame);
}

void imageDifferFrameResetToolBar(IVNLFrame* frame, QToolBar* bar)
{
    Factory::resetToolBar(frame, bar);
}

void imageDifferFrameResetHostToolBar(IVNLFrame* frame, QToolBar* bar)
{
    ImageDifferFrame* differ = Factory::frame(frame);
    if (!differ || !bar)
        return;
    // Has to come first because it clears the bar: groups added earlier would be lost.
    differ->resetToolBar(bar);
    addTools(differ, bar, OffsetTools);
    addTools(differ, bar, ViewTools);
}

void imageDifferFrameLogRecordChanged(IVNLFrame* frame, HDCompareRecord& record, HDCompareInfo& info)
{
    Factory::logRecordChanged(frame, record, info);
}
