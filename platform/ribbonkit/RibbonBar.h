#pragma once

#include "HarloRibbonExport.h"
#include "RibbonActionControls.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMenuBar>
#include <QPointer>
#include <QStyleOptionTab>
#include <QVector>

namespace HarloRibbon {

class RibbonPage;
class RibbonQuickAccessBar;
class RibbonSystemButton;
class RibbonTitleButton;

// The ribbon: a title row (system button, quick access bar, window title), a row of page tabs
// whose right end holds the bar's own actions and widgets, and the current page below them.
// Minimised, only the two rows show and a tab click opens its page as a popup.
class HARLORIBBON_EXPORT RibbonBar : public QMenuBar
{
    Q_OBJECT
public:
    explicit RibbonBar(QWidget* parent = nullptr);
    ~RibbonBar() override;

    int getPageCount() const { return m_pages.size(); }
    RibbonPage* getPage(int index) const;
    int pageIndex(RibbonPage* page) const;
    RibbonPage* addPage(const QString& text);
    void addPage(RibbonPage* page);
    virtual RibbonPage* insertPage(int index, const QString& text);
    virtual void insertPage(int index, RibbonPage* page);
    // Takes the page off the bar without deleting it; the caller owns it.
    virtual void detachPage(int index);
    void detachPage(RibbonPage* page);
    void removePage(int index);
    void movePage(int index, int newIndex);
    int currentIndexPage() const { return m_current; }
    void setCurrentPage(int index);

    // The right end of the tab row.
    using QMenuBar::addAction;
    QAction* addAction(QAction* action, Qt::ToolButtonStyle style);
    QAction* addAction(const QIcon& icon, const QString& text, Qt::ToolButtonStyle style,
                       QMenu* menu = nullptr);
    QAction* addWidget(QWidget* widget);
    QWidget* widgetByAction(QAction* action) const;

    QAction* addSystemButton(const QString& text);
    QAction* addSystemButton(const QIcon& icon, const QString& text);
    RibbonSystemButton* getSystemButton() const { return m_systemButton; }

    RibbonQuickAccessBar* quickAccessBar() const { return m_quickAccessBar; }
    RibbonQuickAccessBar* getQuickAccessBar() const { return m_quickAccessBar; }

    void setTitleBarVisible(bool visible);
    bool isTitleBarVisible() const { return m_titleBarVisible; }
    // The window manager draws the frame here; the flag is kept for callers that ask.
    void setFrameThemeEnabled(bool enabled = true);
    bool isFrameThemeEnabled() const { return m_frameTheme; }

    bool isMinimized() const { return m_minimized; }
    void setMinimized(bool minimized);
    // The tab row with the page tabs, the ribbon toggle and the bar's own actions; hidden, a minimised
    // ribbon shows only its title row.
    void setTabBarVisible(bool visible);
    bool isTabBarVisible() const { return m_tabBarVisible; }
    // The page popup of the minimised ribbon.
    void showPagePopup();

    QRect tabRect(int index) const;
    int tabAt(const QPoint& pos) const;
    void updateLayout();
    // Told by a page popup that it closed (a press on its own tab then does not reopen it).
    void pagePopupClosed();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

signals:
    void currentPageIndexChanged(int index);
    void currentPageChanged(RibbonPage* page);
    void minimizationChanged(bool minimized);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void actionEvent(QActionEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void doInsertPage(int index, RibbonPage* page);
    void forgetPage(QObject* page);
    void changeCurrent(int index);
    void applyPageVisibility();
    int titleRowHeight() const;
    int tabRowHeight() const;
    int pageAreaHeight() const;
    int totalHeight() const;
    QWidget* createControl(QAction* action);
    void hideMenuBarExtension();
    void watchWindow();
    QStyleOptionTab tabOption(int index) const;

    QList<RibbonPage*> m_pages; // each leaves the list when destroyed
    int m_current = -1;
    RibbonSystemButton* m_systemButton = nullptr;
    RibbonQuickAccessBar* m_quickAccessBar = nullptr;
    RibbonTitleButton* m_minimizeButton = nullptr;
    RibbonActionControls m_controls{this};
    QHash<QAction*, Qt::ToolButtonStyle> m_styles;
    QVector<QRect> m_tabRects;
    mutable QHash<QString, int> m_tabWidths; // measured titles, until the font changes
    QRect m_titleRect;
    QPointer<QWidget> m_watchedWindow;
    int m_hoverTab = -1;
    QElapsedTimer m_popupClosedAt;
    int m_popupClosedTab = -1;
    int m_lastHeight = 0;
    bool m_titleBarVisible = true;
    bool m_frameTheme = false;
    bool m_minimized = false;
    bool m_tabBarVisible = true;
};

} // namespace HarloRibbon
