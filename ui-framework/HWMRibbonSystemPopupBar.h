#pragma once

#include "RibbonSystemPopupBar.h"

#include <QList>
#include <QPointer>

class HWMSysPopupRibbonButton;

// The system button's popup with the product's geometry: the command column, a recent-file page at its
// right, the bottom row of buttons laid out from the right, and the frame and separator colours.
class HWMRibbonSystemPopupBar : public HarloRibbon::RibbonSystemPopupBar
{
    Q_OBJECT
public:
    static constexpr int kMarginLeft = 6;
    static constexpr int kMarginTop = 18;
    static constexpr int kMarginRight = 6;
    static constexpr int kMarginBottom = 29;

    explicit HWMRibbonSystemPopupBar(QWidget* parent = nullptr);
    ~HWMRibbonSystemPopupBar() override;

    void addBarAction(QAction* action, Qt::ToolButtonStyle style = Qt::ToolButtonTextOnly) override;
    QAction* addBarButton(const QString& text) override;
    QWidget* addRecentFilePage(const QString& caption) override;
    QMenu* addPopupPage(const QString& caption, QAction* defaultAction, bool splitAction = false) override;
    HarloRibbon::RibbonPageSystemRecentFileList* createRecentFileList(const QString& caption) override;

    QList<HWMSysPopupRibbonButton*> buttons() const;
    QList<QWidget*> recentPages() const;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    HWMSysPopupRibbonButton* newButton(Qt::ToolButtonStyle style);
    class HWMRibbonPageSystemRecentFileList* firstRecentList() const;
    int listLeft() const;

    QList<QPointer<HWMSysPopupRibbonButton>> m_buttons;
    QList<QPointer<QWidget>> m_pages;
};
