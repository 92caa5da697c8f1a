#pragma once

#include "HarlLibExport.h"

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

// Lets the user resize a frameless window by its left edge, its top edge or its top-left corner.
// Installed as the window's event filter; a child of the window.
class HARLLIB_EXPORT GFramelessWindowDragger : public QObject
{
    Q_OBJECT
public:
    enum Region
    {
        None,
        LeftEdge,
        TopEdge,
        TopLeftCorner
    };

    explicit GFramelessWindowDragger(QWidget* widget);

    void setBorderWidths(int left, int top, int right, int bottom);
    Region hitTest(const QPoint& pos) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onMove(const QPoint& pos, const QPoint& global);
    void setCursorFor(Region region);

    QWidget* m_widget;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    QPoint m_pressGlobal;
    QRect m_pressGeometry;
    bool m_pressed = false;
    Region m_pressRegion = None;
    Qt::CursorShape m_initialCursor;
};
