#pragma once

#include "HarlLibExport.h"

#include <QString>

class HDCompareInfo;
class HDCompareRecord;
class IVNLFrame;
class IVNLUIService;
class QToolBar;
class QWidget;
class TCADCompareWidgets;
class TCADFileViewWidget;

// What a UI plug-in that hosts the CAD-database compare frame calls. The plug-in carries its own copy of
// the frame classes, so it never acts on the frame through them: it makes the frame here and reaches it
// through these calls only (the same shape as the drawing compare frame's calls).

// A new CAD-database compare frame named name (its item name under owner), a child widget of parent, with
// the framework's set-up done (VNLFrame::init with owner, service and parentURL). owner and service may be
// null for a frame on its own.
HARLLIB_EXPORT IVNLFrame* createTCADDifferFrame(QWidget* parent = nullptr, IVNLFrame* owner = nullptr,
                                                IVNLUIService* service = nullptr,
                                                const QString& parentURL = QString(),
                                                const QString& name = QStringLiteral("TCADDifferFrame"));

// The frame as a widget, its workspace and its two file views; null for anything but such a frame.
HARLLIB_EXPORT QWidget* tcadDifferFrameWidget(IVNLFrame* frame);
HARLLIB_EXPORT TCADCompareWidgets* tcadDifferFrameCompareWidgets(IVNLFrame* frame);
HARLLIB_EXPORT TCADFileViewWidget* tcadDifferFrameView1(IVNLFrame* frame);
HARLLIB_EXPORT TCADFileViewWidget* tcadDifferFrameView2(IVNLFrame* frame);
// Opens the pair in the two views (layout "Model"); a file that cannot be read is reported to the user.
// Runs the event loop while a failure message waits: the frame may be gone afterwards.
HARLLIB_EXPORT void tcadDifferFrameOpenPair(IVNLFrame* frame, const QString& file1, const QString& file2);
// Fills the host's plain tool bar with the frame's commands.
HARLLIB_EXPORT void tcadDifferFrameResetToolBar(IVNLFrame* frame, QToolBar* bar);
// Shows a logged comparison in the frame.
HARLLIB_EXPORT void tcadDifferFrameLogRecordChanged(IVNLFrame* frame, HDCompareRecord& record,
                                                    HDCompareInfo& info);
