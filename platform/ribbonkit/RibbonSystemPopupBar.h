#pragma once

#include "HarloRibbonExport.h"

#include <QList>
#include <QMenu>
#include <QPointer>

class QToolButton;

namespace HarloRibbon {

class RibbonPageSystemRecentFileList;

// The system button's popup: the application's commands in a column on the left, a page
// (recent files) beside them, and a row of buttons along the bottom.
class HARLORIBBON_EXPORT RibbonSystemPopupBar : public QMenu
{
    Q_OBJECT
public:
    explicit RibbonSystemPopupBar(QWidget* parent = nullptr);

    virtual void addBarAction(QAction* action, Qt::ToolButtonStyle style = Qt::ToolButtonTextOnly);
    virtual QAction* addBarButton(const QString& text);
    virtual QWidget* addRecentFilePage(const QString& caption);
    virtual QMenu* addPopupPage(const QString& caption, QAction* defaultAction, bool splitAction = false);
    virtual RibbonPageSystemRecentFileList* createRecentFileList(const QString& caption);

    QList<QToolButton*> barButtons() const;
    QList<QWidget*> pages() const;
    // The area right of the command column, where pages show.
    QRect pageArea() const;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int columnWidth() const;
    int bottomRowHeight() const;
    QToolButton* newBarButton(Qt::ToolButtonStyle style);

    QList<QPointer<QToolButton>> m_buttons;
    QList<QPointer<QWidget>> m_pages;
};

} // namespace HarloRibbon
