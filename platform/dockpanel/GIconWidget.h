/*
 * Declares a label that remembers its icon as well as the pixmap, so a new size can be rendered
 * from the icon itself.
 */
#pragma once

#include "hxDockPanelExport.h"

#include <QIcon>
#include <QLabel>

// The icon of a dock title bar.
class HXDOCKPANEL_EXPORT GIconWidget : public QLabel
{
    Q_OBJECT
public:
    explicit GIconWidget(QWidget* parent = nullptr);
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon& icon);
    QSize iconSize() const { return m_size; }
    void setIconSize(const QSize& size);

private:
    void refresh();
    QIcon m_icon;
    QSize m_size;
};
