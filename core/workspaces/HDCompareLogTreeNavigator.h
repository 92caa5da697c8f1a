#pragma once

#include "HarlLibExport.h"
#include "IKVXSingleton.h"

#include <QPointer>
#include <QString>

#include <functional>

class HDCompareLog;
class HDCompareLogWidget;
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
    // Saves the log to its file; false when nothing was written (the user has been told).
    bool save();

    // Replaces where warnings go (null restores the message box).
    static void setWarningHandler(WarningHandler handler);

private:
    HDCompareLogTreeNavigator();
    ~HDCompareLogTreeNavigator();
    void warn(const QString& message);

    HDCompareLog* m_log = nullptr;
    QPointer<HDCompareLogWidget> m_widget;
    bool m_failureTold = false;
};
