#pragma once

// What every compare frame a host plug-in asks for goes through: made inside HarlLib, named, and
// initialised as a framework frame here, so the host's own copy of the frame classes never touches it.

#include "VNLFrame.h"

#include <QString>
#include <QWidget>

template <typename Frame>
IVNLFrame* makeHostedFrame(QWidget* parent, IVNLFrame* owner, IVNLUIService* service,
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
