#pragma once

#include "HarlLibExport.h"

#include <QString>

class HDCompareInfo;
class HDCompareRecord;
class IVNLFrame;
class IVNLUIService;
class ImageCompareWidgets;
class ImageFileViewWidget;
class QToolBar;
class QWidget;

// What a UI plug-in that hosts the picture compare frame calls. The plug-in carries its own copy of the
// frame classes, so it never acts on the frame through them: it makes the frame here and reaches it
// through these calls only.

// A new picture compare frame named name (its item name under owner), a child widget of parent, with the
// framework's set-up done (VNLFrame::init with owner, service and parentURL). owner and service may be
// null for a frame on its own.
HARLLIB_EXPORT IVNLFrame* createImageDifferFrame(QWidget* parent = nullptr, IVNLFrame* owner = nullptr,
                                                 IVNLUIService* service = nullptr,
                                                 const QString& parentURL = QString(),
                                                 const QString& name = QStringLiteral("ImageDifferFrame"));

// The frame as a widget; null for anything but a frame made by createImageDifferFrame.
HARLLIB_EXPORT QWidget* imageDifferFrameWidget(IVNLFrame* frame);
// The frame's compare workspace and its two file views; null for anything but such a frame.
HARLLIB_EXPORT ImageCompareWidgets* imageDifferFrameCompareWidgets(IVNLFrame* frame);
HARLLIB_EXPORT ImageFileViewWidget* imageDifferFrameView1(IVNLFrame* frame);
HARLLIB_EXPORT ImageFileViewWidget* imageDifferFrameView2(IVNLFrame* frame);
// Fills the host's plain tool bar with the frame's everyday commands.
HARLLIB_EXPORT void imageDifferFrameResetToolBar(IVNLFrame* frame, QToolBar* bar);
// The same, for a host that shows no ribbon: then also the commands only the ribbon offers, Coincide
// with its one-pixel moves, AutoFit and the 2-Up and Overlay views.
HARLLIB_EXPORT void imageDifferFrameResetHostToolBar(IVNLFrame* frame, QToolBar* bar);
// Shows a logged comparison in the frame (the host binds the log panel's recordChanged to this).
HARLLIB_EXPORT void imageDifferFrameLogRecordChanged(IVNLFrame* frame, HDCompareRecord& record,
                                                     HDCompareInfo& info);
