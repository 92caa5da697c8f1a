#pragma once

#include "HarloRibbonExport.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class QStackedWidget;

namespace HarloRibbon {

class RibbonBackstageButton;

// The full-window view the system button can open instead of its menu: commands and page
// buttons in a column on the left, the chosen page on the right. Escape or the back button
// closes it.
class HARLORIBBON_EXPORT RibbonBackstageView : public QWidget
{
    Q_OBJECT
public:
    // parent: the main window the view covers.
    explicit RibbonBackstageView(QWidget* parent = nullptr);

    QAction* addAction(const QIcon& icon, const QString& text);
    using QWidget::addAction;
    RibbonBackstageButton* addPage(QWidget* page, const QString& title);
    void setActivePage(QWidget* page);
    QWidget* activePage() const;

public slots:
    void open();
    void close();

signals:
    void aboutToShow();
    void aboutToHide();

protected:
    void actionEvent(QActionEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void cover();

    QWidget* m_column = nullptr;
    QVBoxLayout* m_commands = nullptr;
    QStackedWidget* m_pages = nullptr;
    QHash<QAction*, QPointer<QWidget>> m_buttons;
};

} // namespace HarloRibbon
