#pragma once

#include "HarlLibExport.h"
#include "IKVXSingleton.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class HDCompareLog;
class HDCompareLogWidget;
class HDCompareLogWriter;
class HDCompareLogTreeNavigator;
extern template class IKVXSingleton<HDCompareLogTreeNavigator>;

// The process's one compare log and its panel. The log is read from the data folder on first use, stays
// in memory for every workspace and viewer, and is saved after each change and at exit. A save that
// fails keeps the log in memory and tells the user once (again only after a save has worked).
class HARLLIB_EXPORT HDCompareLogTreeNavigator : public IKVXSingleton<HDCompareLogTreeNavigator>
{
    friend class IKVXSingleton<HDCompareLogTreeNavigator>;

public:
    // Shows a warning to the user. The default is a message box over the panel.
    using WarningHandler = std::function<void(const QString& message)>;

    // The log, read from "data.xml" of the data folder on the first call. When that folder cannot be
    // made the user is told and the log lives in memory only.
    HDCompareLog* compareLog();
    void setLogWidget(HDCompareLogWidget* widget);
    HDCompareLogWidget* getLogWidget() const;
    // Saves the log to its file; false when nothing was written (the user has been told). A write still
    // running in the background ends first, so the file never goes back to an older state.
    bool save();
    // Takes a snapshot of the log when the window is next idle and writes it on a worker thread: the caller
    // waits neither on the snapshot nor on the disk. Snapshots reach the file in the order taken; a failure
    // is told as `save` tells it, when it is known.
    void saveInBackground();
    // Waits until every background snapshot is on disk; false when the last write failed (the user has been
    // told). Called when the log panel closes, at the application's exit and when the navigator goes.
    bool flush();
    // Flushes the navigator if there is one; creates none (a panel may close after the navigator went).
    static void flushInstance();

    // Replaces where warnings go (null restores the message box).
    static void setWarningHandler(WarningHandler handler);

private:
    HDCompareLogTreeNavigator();
    ~HDCompareLogTreeNavigator();
    void warn(const QString& message);
    void report(bool saved, const QString& error);

    HDCompareLog* m_log = nullptr;
    QPointer<HDCompareLogWidget> m_widget;
    bool m_failureTold = false;
    std::unique_ptr<HDCompareLogWriter> m_writer;
    static HDCompareLogTreeNavigator* s_live;
};
