#pragma once

#include "KVXCommonExport.h"

#include <QPixmap>
#include <QPolygon>
#include <QWidget>

#include <memory>

class QMenu;

// The selection over the frozen screen: shows the chosen area in its true colours, is resized at its edges
// and corners and moved from inside, and completes (clipboard), saves (JPEG file) or quits the capture.
class KVXCOMMON_EXPORT OEScreen : public QWidget
{
    Q_OBJECT
public:
    // Where the cursor is on the selection; decides the cursor shape and what a drag does.
    enum DIRECTION
    {
        UPPER = 0,
        LOWER = 1,
        LEFT = 2,
        RIGHT = 3,
        LEFTUPPER = 4,
        LEFTLOWER = 5,
        RIGHTLOWER = 6,
        RIGHTUPPER = 7,
        NONE = 8,
    };

    OEScreen(std::shared_ptr<QPixmap> originPainting, QPoint pos, QWidget* parent);
    ~OEScreen() override;

    // Whether a selection is shown anywhere in the process.
    static bool state();

    // Selects the rectangle (in the capture widget's coordinates) and shows the selection.
    void selectRect(const QRect& rect);

    QRect currentRect() const { return m_currentRect; }
    DIRECTION direction() const { return m_direction; }
    QPoint originPoint() const { return m_originPoint; }
    QMenu* menu() const { return m_menu; }

    // The region of a point (in the parent's coordinates) and the anchor that goes with it.
    DIRECTION regionAt(const QPoint& point) const;
    QPoint anchorFor(DIRECTION region) const;

    // The proposed file name: the local time.
    virtual QString getFileName();

signals:
    void sizeChange(int w, int h);
    void postionChange(int x, int y);
    void doubleClick();
    void complete();

public slots:
    void onMouseChange(int x, int y);
    void onSaveScreen();

protected slots:
    void onSaveScreenOther();
    void quitScreenshot();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void resizeFromEdge(const QPoint& cursor);
    void finish();

    DIRECTION m_direction = NONE;
    QPoint m_originPoint;
    bool m_isPressed = false;
    QPoint m_movePos;
    QPolygon m_listMarker;
    std::shared_ptr<QPixmap> m_originPainting;
    QRect m_currentRect;
    QMenu* m_menu;
};
