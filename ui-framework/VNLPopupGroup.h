#pragma once

#include "VNLGroup.h"
#include "VNLGroupOptionButton.h"

#include "RibbonGroup.h"

#include <QEvent>
#include <QObject>
#include <QPointer>

class QTimer;
namespace HarloRibbon {
class RibbonBar;
} // namespace HarloRibbon
class VNLReduedGroupWidget;

Q_DECLARE_INTERFACE(VNLGroup, "VNLGroup")

// The commands of a group that it does not show itself: a second kit group, dropped down under the group by
// the option button along the group's bottom edge (or the kit's own option button). When the kit has reduced
// the group, the group's and the popup's commands show together in a reduced-group widget. Both close
// 500 ms after the mouse left them and can be pinned.
class VNLPopupGroup : public QObject, public VNLGroup
{
    Q_OBJECT
    Q_INTERFACES(VNLGroup)
public:
    explicit VNLPopupGroup(VNLGroup* owner);
    ~VNLPopupGroup() override;

    void setReduceState(bool pinned);
    bool isLocked() const { return m_locked; }
    HarloRibbon::RibbonGroup* originalGroup() const;
    VNLGroupOptionButton* optionButton() const { return m_optionButton.data(); }
    VNLReduedGroupWidget* reducedWidget() const { return m_reducedWidget; }
    // Where the option button goes on a group of this rectangle and new width.
    static QRect optionButtonGeometry(const QRect& groupRect, int newWidth, int height, int decreaseWidth);

public slots:
    void onReducedChanged(bool bisReduced);
    void popupGroup();
    void timeOut();

private slots:
    void onMinimizationChanged(bool minimized);
    void lockGroup();
    void currentPageChanged(HarloRibbon::RibbonPage* page);
    void hidePopupGroup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createKitGroup();
    void connectRibbonBar();
    void openReduced();
    void openUnderGroup();
    void placeOptionButton(int newWidth);
    void trackMouse(QEvent::Type type);
    HarloRibbon::RibbonBar* ribbonBar() const;

    QPointer<QWidget> m_originalGroup; // a group being destroyed reads as none
    bool m_locked = false;
    QTimer* m_timer = nullptr;
    QPointer<QWidget> m_activeWindow;
    VNLReduedGroupWidget* m_reducedWidget = nullptr;
    QPointer<VNLGroupOptionButton> m_optionButton;
    int m_optionButtonHeight = 0;
    int m_optionButtonDecreaseWidth = 0;
};
