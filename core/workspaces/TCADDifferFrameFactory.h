#pragma once

#include "HarlLibExport.h"

#include <QString>

class IVNLFrame;
class IVNLUIService;

// Makes a CAD-database compare frame and sets it up as a frame of the framework under owner (VNLFrame::init),
// for a host that does not link the frame's class.
HARLLIB_EXPORT IVNLFrame* createTCADDifferFrame(IVNLFrame* owner = nullptr, IVNLUIService* service = nullptr,
                                                const QString& parentURL = QString());
