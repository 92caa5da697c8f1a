/*
 * Keeps what callers asked for in plain flags and the child widgets in pointers, so getters such
 * as buttons() report the request and not what is on screen. The child widgets are parented to the
 * bar and go away with it.
 */
#pragma once

#include "IDockTitleBar.h"
#include "KVXFrameworkExport.h"

class GIconWidget;
class GTextLabel;
class QHBoxLayout;
class QSpacerItem;
class hxDockButton;

// The title bar of a frame dock area's panel: icon, title, pin and close buttons. Mask bits 0x04 (close)
// and 0x10 (pin) choose the buttons shown.
class KVXFRAMEWORK_EXPORT hxDockTitleBar : public IDockTitleBar
{
    Q_OBJECT
public:
    explicit hxDockTitleBar(QWidget* parent = nullptr);
    ~hxDockTitleBar() override;

    void updateTitleBar(QWidget* item) override;
    int buttons() const override { return m_mask; }
    void setButtons(int mask) override;
    QString title() const override;
    void setTitle(const QString& title) override;
    QLabel* titleLabel() const override;
    QIcon icon() const override;
    void setIcon(const QIcon& icon) override;
    QSize iconSize() const override;
    void setIconSize(const QSize& size) override;
    bool isTitleEditable() const override { return false; }
    void setTitleEditable(bool) override {}
    bool isPinned() const override;
    // With silent set, the pin button's signals are blocked during the change, so pinButtonToggled
    // is not sent.
    void setPinned(bool checked, bool silent) override;
    bool isActive() const override { return false; }
    void setActive(bool) override {}
    bool isTitleBarSuppressed() const override { return m_suppressed; }
    void setTitleBarSuppressed(bool suppressed) override;
    void setPinEnabled(bool enabled) override;

    bool isDragable() const { return m_dragable; }
    void setDragable(bool dragable) { m_dragable = dragable; }
    // The bar keeps ownership of the widgets returned here.
    hxDockButton* closeButton() const { return m_close; }
    hxDockButton* pinButton() const { return m_pin; }
    GIconWidget* iconWidget() const { return m_icon; }

public Q_SLOTS:
    // QWidget's show() and hide() arrive here too, as they call this virtual slot.
    void setVisible(bool visible) override;

Q_SIGNALS:
    // Sent for a press anywhere on the bar that reaches it, before the title area is tested.
    void clicked(QWidget* widget);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRect titleArea() const;

    // 0x14 is 0x04 + 0x10, so both buttons start out requested.
    int m_mask = 0x14;
    bool m_suppressed = false;
    // The last visibility asked for, applied once suppression ends.
    bool m_wanted = true;
    bool m_dragable = true;
    bool m_pinEnabled = true;
    QWidget* m_spacer;
    GTextLabel* m_label;
    GIconWidget* m_icon;
    hxDockButton* m_close;
    hxDockButton* m_pin;
    QHBoxLayout* m_layout;
    QSpacerItem* m_iconGap;
};
