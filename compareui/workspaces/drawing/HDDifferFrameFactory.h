#pragma once

#include "HarlLibExport.h"

#include <QString>

class HDCompareInfo;
class HDCompareRecord;
class HDCompareWidgets;
class HDFileViewWidget;
class IVNLFrame;
class IVNLUIService;
class QToolBar;
class QWidget;

// What a UI plug-in that hosts the drawing compare frame calls. The plug-in carries its own copy of the
// frame classes, so it never acts on the frame through them: it makes the frame here and reaches it
// through these calls only.

// A new own-model compare frame named name (its item name under owner), a child widget of parent, with
// the framework's set-up done (VNLFrame::init with owner, service and parentURL). owner and service may
// be null for a frame on its own.
HARLLIB_EXPORT IVNLFrame* createHDDifferFrame(QWidget* parent = nullptr, IVNLFrame* owner = nullptr,
                                              IVNLUIService* service = nullptr,
                                              const QString& parentURL = QString(),
                                              const QString& name = QStringLiteral("HDDifferFrame"));

// The frame as a widget; null for anything but a frame made by createHDDifferFrame.
HARLLIB_EXPORT QWidget* hdDifferFrameWidget(IVNLFrame* frame);
// The frame's compare workspace and its two file views; null for anything but such a frame.
HARLLIB_EXPORT HDCompareWidgets* hdDifferFrameCompareWidgets(IVNLFrame* frame);
HARLLIB_EXPORT HDFileViewWidget* hdDifferFrameView1(IVNLFrame* frame);
HARLLIB_EXPORT HDFileViewWidget* hdDifferFrameView2(IVNLFrame* frame);
// Places a pair the host opened once both views hold a drawing: a pair compared before takes its latest
// run's options, any other is aligned (drawing 2 onto drawing 1, on a thread); false when nothing was done.
HARLLIB_EXPORT bool hdDifferFrameAlign(IVNLFrame* frame);
// Fills the host's plain tool bar with the frame's everyday commands.
HARLLIB_EXPORT void hdDifferFrameResetToolBar(IVNLFrame* frame, QToolBar* bar);
// Shows a logged comparison in the frame (the host binds the log panel's recordChanged to this, or
// connects the signal to the workspace's slot of the same name).
HARLLIB_EXPORT void hdDifferFrameLogRecordChanged(IVNLFrame* frame, HDCompareRecord& record,
                                                  HDCompareInfo& info);
