#pragma once

#include "hxDockPanelExport.h"

#include <QPoint>
#include <QWidget>

class IDockTitleBar;
class QTabWidget;
class QVBoxLayout;
class VNLDockArea;

// A panel of a dock area: an optional title bar over the content widget. Dragging an enabled title bar
// out floats the item; a double click on a floating item's title docks it back; the title bar's pin button
// moves it to the area's side bar and back.
class HXDOCKPANEL_EXPORT VNLDockItem : public QWidget
{
    Q_OBJECT
public:
    VNLDockItem(QWidget* content, QWidget* parent);
    ~VNLDockItem() override;

    QWidget* content() const { return m_content; }
    QString key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    bool isClosable() const { return m_closable; }
    void setClosable(bool closable) { m_closable = closable; }
    bool isNestable() const { return m_nestable; }
    void setNestable(bool nestable) { m_nestable = nestable; }
    bool isTitleBarVisible() const { return m_titleBarVisible; }
    void setTitleBarVisible(bool visible);
    IDockTitleBar* titleBarWidget() const { return m_titleBar; }
    // Takes ownership of the title bar.
    void setTitleBarWidget(IDockTitleBar* titleBar);

    // The widget that the layout places (this item).
    QWidget* getDockContainer() { return this; }
    QTabWidget* getContainerParentTabWidget() const;
    void setContainerParentTabWidgetVisible(bool visible);
    QString currentTabTitle() const;
    void setCurrentTabTitle(const QString& title);
    bool isDragEnabled() const { return m_dragEnabled; }
    void setDragEnable(bool enable) { m_dragEnabled = enable; }
    bool isPinEnabled() const { return m_pinEnabled; }
    void setPinEnable(bool enable);

    // Whether the item should show where it is placed; hidden tabs leave their tab bar.
    void setVisible(bool visible) override;
    bool isVisibleWanted() const { return m_wanted; }
    // Records the wanted visibility without applying it (the area applies it once the item is placed).
    void setVisibleWanted(bool visible) { m_wanted = visible; }

    void setDockArea(VNLDockArea* area) { m_area = area; }
    // Shows or hides the item as wanted (after it was moved).
    void applyVisible();

Q_SIGNALS:
    void closeButtonClicked(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void onPinToggled(bool pinned);

    QWidget* m_content;
    QVBoxLayout* m_layout;
    IDockTitleBar* m_titleBar = nullptr;
    VNLDockArea* m_area = nullptr; // cleared by the area when it lets the item go
    QString m_key;
    QString m_title;
    QPoint m_pressPos;
    bool m_closable = true;
    bool m_nestable = true;
    bool m_titleBarVisible = true;
    bool m_dragEnabled = true;
    bool m_pinEnabled = true;
    bool m_wanted = true;
    bool m_pressed = false;
};
