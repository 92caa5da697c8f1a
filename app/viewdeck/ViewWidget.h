#pragma once

#include "ViewDeckExport.h"

#include <QWidget>

class QTabBar;

// The viewer frame's central widget: the tab bar above the viewers. Without documents it is one grey
// area; with documents a thin frame runs round the viewer below the tabs.
class VIEWDECK_EXPORT ViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ViewWidget(QTabBar* tabBar, QWidget* parent = nullptr);

    static QColor emptyColor() { return QColor(160, 160, 164, 255); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTabBar* m_tabBar;
};
