#pragma once

#include "KVXUIStyleExport.h"

#include <QMap>
#include <QWidget>

namespace customui {

class KVXCustomUITabBar;

// Pages above a drawn tab bar; shows the page of the current tab. The pages are not owned by the map.
class KVXUISTYLE_EXPORT KVXCustomUITabWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KVXCustomUITabWidget(QWidget* parent = nullptr);

    int addTab(QWidget* page, const QString& title);
    void removeTab(QWidget* page);
    void removeTab(int id);
    void clear();
    void setCurrentWidget(QWidget* page);
    void setFont(const QFont& font);
    KVXCustomUITabBar* tabBar() const { return m_tabBar; }

protected slots:
    void onTabPageChanged(int pre, int current);

protected:
    void initView();
    void initLayout();
    void initSlot();
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_pageArea = nullptr;
    KVXCustomUITabBar* m_tabBar = nullptr;
    QMap<int, QWidget*> m_pages;
};

} // namespace customui
