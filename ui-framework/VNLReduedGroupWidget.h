#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

class QTimer;
class QToolButton;
#include "RibbonGroup.h"

// The reduced view of a group that has a popup group: the group's own commands on top, the popup group's
// below, in place of the kit's popup of the reduced group. It closes 500 ms after the mouse left it and its
// page button, on a command unless pinned, and can be pinned through its bottom group's option button.
class VNLReduedGroupWidget : public QWidget
{
    Q_OBJECT
public:
    VNLReduedGroupWidget(HarloRibbon::RibbonGroup* originalGroup, HarloRibbon::RibbonGroup* popupKitGroup);
    ~VNLReduedGroupWidget() override;

    void setReduceState(bool pinned);
    void setOptionButtonVisible(bool visible);
    bool isLocked() const { return m_locked; }
    // Pins or unpins.
    void toggleLock() { onLockGroup(); }
    QToolButton* pageButton() const;
    HarloRibbon::RibbonGroup* originalGroup() const;
    HarloRibbon::RibbonGroup* popupKitGroup() const;
    HarloRibbon::RibbonGroup* topGroup() const { return m_topGroup.data(); }
    HarloRibbon::RibbonGroup* bottomGroup() const { return m_bottomGroup.data(); }
    // Takes both halves away, then builds them again from the two groups.
    void clear();
    void rebuild();

    // The style's element for the widget's frame and background.
    static constexpr int PE_PopupGroupFrame = int(0xFF00000F);

protected slots:
    void timeOut();
    void hidePopupMode(QAction* action);
    void delayHide();

private slots:
    void onLockGroup();
    void onHideReduedGroupWidget();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    HarloRibbon::RibbonGroup* newHalf();
    void buildTop();
    void buildBottom();
    void trackMouse(QEvent::Type type);

    QPointer<QWidget> m_originalGroup; // a group being destroyed reads as none
    QPointer<QWidget> m_popupKitGroup; // a group being destroyed reads as none
    QPointer<HarloRibbon::RibbonGroup> m_topGroup;
    QPointer<HarloRibbon::RibbonGroup> m_bottomGroup;
    QTimer* m_switchTimer = nullptr;
    QTimer* m_hideTimer = nullptr;
    bool m_locked = false;
    // Kept as a widget: events of a button being destroyed still pass the filters.
    QPointer<QWidget> m_pageButton;
    bool m_addSeparator = true;
    bool m_controlsGrouping = true;
    bool m_controlsCentering = true;
};
