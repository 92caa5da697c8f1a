/*
 * Declares a title bar that reaches its child widgets through a separate form object, held by
 * pointer so that users of this header need neither the form's header nor the button classes. The
 * button slots are named after the form's buttons, which lets the form wire them by name. The
 * private geometry and flags carry the bar's state between events, and isNormal() exposes one of
 * them.
 */
#pragma once

#include "KVXWidget.h"

#include <QPoint>
#include <QRect>

namespace Ui {
// A different class from the widget below, although both share the name; only the namespace tells
// them apart.
class KVXTitleBarBase;
}
class QFont;
class QLabel;
class QPushButton;

// Title bar of the frameless dialogs: icon, title, window buttons, dragging and double-click maximising.
class KVXUISTYLE_EXPORT KVXTitleBarBase : public KVXWidget
{
    Q_OBJECT
public:
    explicit KVXTitleBarBase(QWidget* parent = nullptr);
    ~KVXTitleBarBase() override;

    QWidget* getParentWidgetPtr();

    void setTitleIco(const QString& path);
    void setTitleIcoVisible(bool visible);
    void setTitle(const QString& text);
    void setTitleFont(QFont font);
    void setTitleHeight(int height);
    void setMinimumVisible(bool visible);
    void setMaximumVisible(bool visible);
    void setCloseVisible(bool visible);
    void setMinimumEnable(bool enable);
    void setMaximumEnable(bool enable);
    void setCloseEnable(bool enable);
    void setResize(bool resize);
    void setTitlePosition(int left, int top);
    void setTitleBackground(const QString& background);

    // The form's widgets, for the form helper and for dialogs that adjust their title.
    QLabel* titleLabel() const;
    QWidget* titleArea() const;
    QPushButton* minimumButton() const;
    QPushButton* maximumButton() const;
    QPushButton* closeButton() const;
    bool isNormal() const { return m_normal; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    // Keep the pattern on_<object name>_clicked: renaming a slot or its button breaks the
    // connection at run time, not at compile time.
    void on_btn_min_clicked();
    void on_btn_max_clicked();
    void on_btn_close_clicked();

private:
    void showMax();
    void showNormal();
    void initView();
    void setMaxProperty(bool maximised);
    bool isDragArea(QObject* watched) const;
    bool dragEvent(QEvent* event, QWidget* window);

    // Not a QObject, so Qt's parent ownership does not cover it.
    Ui::KVXTitleBarBase* ui;
    QRect m_normalGeometry;
    bool m_normal = true;
    bool m_pressed = false;
    int m_lastX = 0;
    int m_lastY = 0;
    bool m_doubleClickMax = true;
};
