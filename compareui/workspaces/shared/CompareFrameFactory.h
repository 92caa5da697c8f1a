#pragma once

#include "VNLFrame.h"

#include <QString>
#include <QWidget>

class HDCompareInfo;
class HDCompareRecord;
class QToolBar;

// What a host plug-in's calls on a compare frame of type Frame come down to. The frame is made inside
// HarlLib, named, and initialised as a framework frame here; afterwards the host reaches it only through
// these calls, because its own copy of the frame classes is another C++ type. Each call on a frame that is
// not a Frame (or on null) does nothing and returns null.
template <typename Frame> class CompareFrameFactory
{
public:
    static IVNLFrame* create(QWidget* parent, IVNLFrame* owner, IVNLUIService* service,
                             const QString& parentURL, const QString& name)
    {
        auto* frame = new Frame();
        if (parent)
            frame->setParent(parent);
        VNLFrameInfo info;
        info.name = name;
        frame->setFrameInfo(info);
        frame->init(owner, service, parentURL);
        return frame;
    }

    static Frame* frame(IVNLFrame* frame) { return dynamic_cast<Frame*>(frame); }
    static QWidget* widget(IVNLFrame* frame) { return CompareFrameFactory::frame(frame); }

    static auto compareWidgets(IVNLFrame* frame) -> decltype(static_cast<Frame*>(nullptr)->compareWidgets())
    {
        Frame* differ = CompareFrameFactory::frame(frame);
        return differ ? differ->compareWidgets() : nullptr;
    }
    static auto view1(IVNLFrame* frame) -> decltype(compareWidgets(frame)->getView1())
    {
        auto* workspace = compareWidgets(frame);
        return workspace ? workspace->getView1() : nullptr;
    }
    static auto view2(IVNLFrame* frame) -> decltype(compareWidgets(frame)->getView2())
    {
        auto* workspace = compareWidgets(frame);
        return workspace ? workspace->getView2() : nullptr;
    }

    static void resetToolBar(IVNLFrame* frame, QToolBar* bar)
    {
        if (Frame* differ = CompareFrameFactory::frame(frame))
            differ->resetToolBar(bar);
    }
    static void logRecordChanged(IVNLFrame* frame, HDCompareRecord& record, HDCompareInfo& info)
    {
        if (auto* workspace = compareWidgets(frame))
            workspace->onLogRecordChanged(record, info);
    }
};
