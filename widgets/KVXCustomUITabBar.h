/*
 * Declares a tab bar widget that paints its own tabs, takes its own mouse input and is driven from
 * outside both as a list of tabs and as a page control. A tab can be named in two ways that must
 * not be mixed: the owner's calls use the id from appendTab, while the proxy overrides take a page
 * index. Hover, press and selection are kept as pointers to tab items beside the list. Scroll
 * progress lives in fields too, so that a scroll can carry on from one timer event to the next.
 */
#pragma once

#include "IPageControlProxy.h"
#include "KVXUIStyleExport.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace customui {

class KVXCustomUIButton;
class KVXCustomUITabItem;

// A self-drawn tab bar: text tabs between a left block of scroll/step buttons and a right step button. The
// row scrolls in 10-pixel steps. Tabs are known by ids (from 1, never reused); page indexes of the proxy
// count from 1.
class KVXUISTYLE_EXPORT KVXCustomUITabBar : public QWidget, public IPageControlProxy
{
    Q_OBJECT
public:
    explicit KVXCustomUITabBar(QWidget* parent = nullptr);
    ~KVXCustomUITabBar() override;

    // Returns the id of the new tab, which the caller keeps for removeTab and setCurrentTab and to
    // recognise the tab in tabChanged.
    int appendTab(const QString& title, bool selected);
    void removeTab(int id);
    void setCurrentTab(int id);
    void clear();

    int getPageCount() override;
    QString getPageText(int index) override;
    bool getPageVisible(int index) override;
    int getCurrentPageIndex() override;
    void selectPage(int index) override;
    QPoint getTabCenterPos(int index) override;

    // Read access for the owner and tests: the tabs in order and the left edge of the first one.
    const QList<KVXCustomUITabItem*>& items() const { return m_items; }
    int scrollPos() const { return m_scrollPos; }
    // QObject::startTimer does not return 0 for a running timer, so 0 is free to mean that no
    // scroll is under way.
    bool isScrolling() const { return m_timerId != 0; }
    QPushButton* movePreButton() const { return m_movePre; }
    QPushButton* moveNextButton() const { return m_moveNext; }
    QPushButton* selPreButton() const { return m_selPre; }
    QPushButton* selNextButton() const { return m_selNext; }

signals:
    // Both values are tab ids, not page indexes: KVXCustomUITabWidget looks its pages up with
    // them.
    void tabChanged(int pre, int current);

protected slots:
    void onClicked(const QString& title, customui::KVXCustomUIButton* node);
    void onMoveNext();
    void onMovePre();
    void onSelNext();
    void onSelPre();

protected:
    void initView();
    void initLayout();
    void initSolt();
    void updateLayout();
    int itemAreaWidth() const;
    int itemAreaLeftPos() const;
    KVXCustomUITabItem* getItemByPos(int x) const;
    KVXCustomUITabItem* getFirstShowItem() const;
    KVXCustomUITabItem* getLastShowItem() const;
    KVXCustomUITabItem* getNextShowItem(KVXCustomUITabItem* item) const;
    KVXCustomUITabItem* getPreShowItem(KVXCustomUITabItem* item) const;
    bool isItemFullDisplay(KVXCustomUITabItem* item) const;
    bool hasVisbleItem() const;

    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isItemShown(KVXCustomUITabItem* item) const;
    int itemAreaRight() const;
    KVXCustomUITabItem* itemById(int id) const;
    void makeCurrent(KVXCustomUITabItem* item);
    void setButtonImage(QPushButton* button, const QString& path);
    void hoverAt(int x);
    void startScroll(int distance, bool towardsPrevious);

    QList<KVXCustomUITabItem*> m_items;
    int m_scrollPos = 50;
    int m_totalWidth = 0;
    // Null means that no tab has this role. A deleted tab has to be cleared from these three
    // pointers as well as from m_items, or they would dangle.
    KVXCustomUITabItem* m_hovered = nullptr;
    KVXCustomUITabItem* m_pressed = nullptr;
    KVXCustomUITabItem* m_current = nullptr;
    QPushButton* m_movePre = nullptr;
    QPushButton* m_moveNext = nullptr;
    QPushButton* m_selPre = nullptr;
    QPushButton* m_selNext = nullptr;
    QString m_seeMoreImage;
    QString m_leftImage;
    QString m_leftGrayImage;
    QString m_rightImage;
    QString m_rightGrayImage;
    int m_timerId = 0;
    int m_remaining = 0;
    bool m_towardsPrevious = false;
    // Starting at 0 keeps that value out of the ids, and KVXCustomUITabWidget relies on this by
    // using 0 for "no such tab".
    int m_idCounter = 0;
};

} // namespace customui
