#pragma once

#include "HarloRibbonExport.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

class QAction;

namespace HarloRibbon {

class RibbonBar;
class RibbonGroup;

// One page (tab) of the ribbon: its groups from left to right. When the page is narrower than
// its groups, whole groups are reduced from the right to page buttons.
class HARLORIBBON_EXPORT RibbonPage : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonPage(QWidget* parent = nullptr);
    RibbonPage(RibbonBar* bar, const QString& title);
    ~RibbonPage() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    int groupCount() const { return m_groups.size(); }
    RibbonGroup* getGroup(int index) const;
    int groupIndex(RibbonGroup* group) const;
    RibbonGroup* addGroup(const QString& title);
    RibbonGroup* addGroup(const QIcon& icon, const QString& title);
    RibbonGroup* insertGroup(int index, const QString& title);
    RibbonGroup* insertGroup(int index, const QIcon& icon, const QString& title);
    // Takes the group off the page and deletes it.
    void removeGroup(RibbonGroup* group);
    void removeGroup(int index);
    // Takes the group off the page without deleting it; the caller owns it.
    void detachGroup(RibbonGroup* group);
    void moveGroup(RibbonGroup* group, RibbonGroup* toGroup);
    void moveGroup(int from, int to);
    QList<RibbonGroup*> groups() const;

    // Between the two calls, changes do not lay the page out; the last endUpdate does.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateCount > 0; }

    // Lays the groups out for the current width now (normally done on resize and on requests).
    void relayout();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Shown or hidden from outside: whether the page keeps its tab.
    void setVisible(bool visible) override;
    bool isTabHidden() const { return m_tabHidden; }

public slots:
    void actionTriggered(QAction* action);
    void released();

signals:
    void titleChanged(const QString& title);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class RibbonBar;
    void setShown(bool shown);
    void setPopupMode(bool popup, QWidget* bar);
    RibbonGroup* adopt(int index, RibbonGroup* group);
    void forget(QObject* group);
    void closePopup();

    QString m_title;
    QList<RibbonGroup*> m_groups; // each leaves the list when destroyed
    int m_updateCount = 0;
    bool m_layingOut = false;
    bool m_tabHidden = false;
    mutable QSize m_hint;
    bool m_internalVisibility = false;
};

} // namespace HarloRibbon
