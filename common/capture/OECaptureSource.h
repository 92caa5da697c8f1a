#pragma once

#include "KVXCommonExport.h"

#include <QPixmap>
#include <QRect>
#include <QString>

class QWidget;

// What the screen-capture tool asks of the system: the desktop, its picture, the window under the cursor,
// the file to save to and the way errors are shown. One object serves the whole process; tests install one
// that hands in a synthetic desktop.
class KVXCOMMON_EXPORT OECaptureSource
{
public:
    virtual ~OECaptureSource();

    // The whole desktop (all screens) in global coordinates.
    virtual QRect desktopRect() const;
    // The picture of the given desktop area; null when the platform cannot grab the screen, with the
    // reason in reason.
    virtual QPixmap grab(const QRect& rect, QString* reason) const;
    // The global rectangle of the deepest visible window under the global point, leaving out the window
    // exclude and everything inside it; null when no window is found.
    virtual QRect windowAt(const QPoint& global, const QWidget* exclude) const;
    // The file chosen in a save dialog; empty when the dialog was cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& name,
                                 const QString& filter) const;
    // Tells the user that something failed.
    virtual void showError(QWidget* parent, const QString& text) const;

    // The installed source, or the system's own.
    static OECaptureSource* current();
    // Installs a source (the caller keeps ownership); nullptr returns to the system's own.
    static void install(OECaptureSource* source);
};
