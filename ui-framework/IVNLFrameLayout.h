/*
 * Arranges the widgets of a frame, which arrive as a whole list or one at a time, and loads and
 * saves the state of the arrangement.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

class __attribute__((visibility("default"))) IVNLFrameLayout
{
public:
    virtual ~IVNLFrameLayout() {}
    virtual void setWidgets(const QList<QWidget*>& widgets) = 0;
    virtual void initLayout() = 0;
    virtual void addWidget(QWidget* widget) = 0;
    virtual void loadState() = 0;
    virtual void saveState() = 0;
};

Q_DECLARE_INTERFACE(IVNLFrameLayout, "IVNLFrameLayout")
