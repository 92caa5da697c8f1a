/*
 * Declares the helper that holds a window and its title bar and relays title settings to them.
 */
#pragma once

#include "KVXUIStyleExport.h"

#include <QWidget>

class KVXTitleBarBase;

// Facade through which a dialog's owner sets its title bar up; never shown itself.
class KVXUISTYLE_EXPORT KVXFormHelper : public QWidget
{
    Q_OBJECT
public:
    // Replaces the window's flags at once, so it is more than a plain store of the pointer.
    explicit KVXFormHelper(QWidget* window);

    // Call this before the other setters, which have no effect without a bar.
    void setTitleWidgetPtr(KVXTitleBarBase* bar);
    void setTitleIco(const QString& path);
    void setTitleIcoVisible(bool visible);
    void setTitle(const QString& text);
    void setTitleHeight(int height);
    void setMinimumVisible(bool visible);
    void setMaximumVisible(bool visible);
    void setCloseVisible(bool visible);
    void setMinimumEnable(bool enable);
    void setMaximumEnable(bool enable);
    void setCloseEnable(bool enable);
    void setResize(bool resize);
    void setTitleFont(QFont font);
    void setTitlePosition(int left, int top);
    void setBigTitle(bool big);
    void setHorizontalLineVisible(bool visible);
    void setTitleBackground(const QString& background);

private:
    // Neither pointer is owned. The helper is no child of the window either, so its creator has to
    // delete it.
    QWidget* m_window;
    KVXTitleBarBase* m_titleBar = nullptr;
};
