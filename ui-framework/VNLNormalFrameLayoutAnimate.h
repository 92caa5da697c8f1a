#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QLabel;
class QLayout;
class QPixmap;
class QWidget;

// Shows a frame's new item in the content stack of a VNLNormalFrameLayout. It is the place for a
// switch animation between the old and the new item; capture takes no picture, so a new item simply
// appears.
class VNLNormalFrameLayoutAnimate : public QObject
{
    Q_OBJECT

public:
    VNLNormalFrameLayoutAnimate(QLayout* stack, QObject* parent);
    ~VNLNormalFrameLayoutAnimate() override;

    // Takes no picture of the current item.
    void capture();
    // Adds the widget to the stack and shows it.
    void showWidget(QWidget* widget);

    // The content area of the stack's widget: below the layout's menu bar, the full width.
    QRect contentRect() const;
    static QSize heightSize(const QRect& rect) { return QSize(rect.height(), 0); }
    void setContentLeft(int x) { m_geometry.moveLeft(x); }
    void setContentTop(int y) { m_geometry.moveTop(y); }

private:
    QPointer<QLayout> m_stack;
    QPixmap* m_picture = nullptr;
    QLabel* m_label = nullptr;
    QRect m_geometry;
    int m_number = 0;
};
