#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

class QTimer;
class QToolButton;
class VNLGroup;
namespace HarloRibbon {
class RibbonGroup;
class RibbonPage;
} // namespace HarloRibbon

// Follows one group the kit may reduce to a page button. With the product's ribbon style, the reduced group's
// popup becomes a frameless window that stays open while the mouse is over it or its page button, closes
// 500 ms after the mouse left both, and can be pinned through the group's option button.
class VNLGroupReduceMgr : public QObject
{
    Q_OBJECT
public:
    VNLGroupReduceMgr(VNLGroup* owner, bool reduced);
    ~VNLGroupReduceMgr() override;

    // Pins (or unpins and closes) the group while it is shown as a pinnable popup.
    void setReduceState(bool pinned);
    bool isStyleActive() const { return m_styleActive; }
    QToolButton* pageButton() const;

signals:
    void reducedGroupShow();
    void reducedGroupHide();
    void reducedChanged(bool bisReduced);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onClickLockedOptionButton();
    void onTimeOut();
    void onCurrentPageChanged(HarloRibbon::RibbonPage* page);
    void onAfterResize();

private:
    HarloRibbon::RibbonGroup* group() const;
    bool hasPopupGroup() const;
    bool groupFlag(const char* name) const;
    void setGroupFlag(const char* name, bool value);
    bool pagePressSwallowed();
    void trackMouse(QEvent::Type type);
    void closePinnedOnWindowChange(QObject* watched);
    void afterParentLayout(QObject* watched);
    void groupShown();
    void groupHidden();
    void attachOptionButton();
    void detachOptionButton();
    bool keepPinned() const;

    bool m_reduced = false;
    bool m_styleActive = false;
    VNLGroup* m_owner = nullptr;
    // The group as a widget: while it is being destroyed it is no ribbon group any more, and the filter
    // lets its last events pass.
    QPointer<QWidget> m_groupWidget;
    QTimer* m_timer = nullptr;
    QPointer<QToolButton> m_optionButton;
    // Kept as a widget: events of a button being destroyed still pass the filters.
    QPointer<QWidget> m_pageButton;
};
