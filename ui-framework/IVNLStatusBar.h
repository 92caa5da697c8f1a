/*
 * Places widgets and separators in the main window's status bar and tells it which fields to show.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QWidget;

class __attribute__((visibility("default"))) IVNLStatusBar
{
public:
    virtual ~IVNLStatusBar() {}
    virtual void addWidget(QWidget* widget, int stretch) = 0;
    // A separator is an action, not a widget, so removeWidget() cannot take it back.
    virtual QAction* addSeparator() = 0;
    virtual int insertWidget(int index, QWidget* widget, int stretch) = 0;
    virtual void removeWidget(QWidget* widget) = 0;
    // The names of the fields that the active document wants.
    virtual void setItems(const QStringList& items) = 0;
};

Q_DECLARE_INTERFACE(IVNLStatusBar, "IVNLStatusBar")
