#pragma once

#include "HarloRibbonExport.h"
#include "RibbonActionControls.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class QMenu;

namespace HarloRibbon {

class RibbonDefaultGroupButton;
class RibbonGroupLayout;
class RibbonGroupOption;
class RibbonPage;

// One group of a ribbon page: commands, separators and widgets over a caption band. Its
// layout() holds one item per entry of actions(), in the same order. On a page too narrow for
// it, the page reduces it: the group leaves the page as a popup window and a page button
// titled like the group stands in for it.
class HARLORIBBON_EXPORT RibbonGroup : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonGroup(QWidget* parent = nullptr);
    RibbonGroup(RibbonPage* page, const QString& title);
    ~RibbonGroup() override;

    RibbonPage* ribbonPage() const;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon& icon);

    using QWidget::addAction;
    using QWidget::insertAction;
    QAction* addAction(const QIcon& icon, const QString& text, Qt::ToolButtonStyle style,
                       QMenu* menu = nullptr,
                       QToolButton::ToolButtonPopupMode mode = QToolButton::MenuButtonPopup);
    QAction* addAction(QAction* action, Qt::ToolButtonStyle style, QMenu* menu = nullptr,
                       QToolButton::ToolButtonPopupMode mode = QToolButton::MenuButtonPopup);
    QAction* insertAction(QAction* before, QAction* action, Qt::ToolButtonStyle style, QMenu* menu = nullptr,
                          QToolButton::ToolButtonPopupMode mode = QToolButton::MenuButtonPopup);
    QAction* addWidget(QWidget* widget);
    QAction* addSeparator();
    // The control that shows the action (button, separator or the widget of a widget action).
    QWidget* widgetByAction(QAction* action) const;

    void setControlsGrouping(bool grouping);
    bool isControlsGrouping() const { return m_grouping; }
    void setControlsCentering(bool centering);
    bool isControlsCentering() const { return m_centering; }

    // The page shows this group as its page button.
    bool isReduced() const { return m_reduced; }
    // Reduced: whether its popup is open; otherwise whether it is shown on its page.
    bool isVisible() const;
    void setVisible(bool visible) override;
    void hidePopup();
    RibbonDefaultGroupButton* reducedButton() const;
    // Shows the reduced group under its page button (a press on that button comes here).
    void showReducedPopup(QWidget* button);

    QAction* optionButtonAction() const { return m_optionAction; }
    void setOptionButtonVisible(bool visible);
    bool isOptionButtonVisible() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The width of the page button that stands in for the group when it is reduced.
    int reducedWidth() const;
    // The area the controls occupy, above the caption band.
    QRect controlArea() const;
    int captionHeight() const;
    // The height of a group laid out with the context's font and style.
    static int heightFor(const QWidget* context);

signals:
    void actionTriggered(QAction* action);
    void released();

protected:
    void actionEvent(QActionEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void onControlTriggered(QAction* action);

private:
    friend class RibbonPage;
    struct Pending
    {
        bool set = false;
        Qt::ToolButtonStyle style = Qt::ToolButtonTextBesideIcon;
        QMenu* menu = nullptr;
        QToolButton::ToolButtonPopupMode mode = QToolButton::MenuButtonPopup;
    };

    void init();
    QWidget* createControl(QAction* action);
    void removeControl(QAction* action);
    void relayout();
    void setReduced(bool reduced);
    RibbonDefaultGroupButton* ensureReducedButton();
    void placeOptionButton();

    QString m_title;
    QIcon m_icon;
    RibbonGroupLayout* m_layout = nullptr;
    RibbonGroupOption* m_optionButton = nullptr;
    QAction* m_optionAction = nullptr;
    QPointer<RibbonDefaultGroupButton> m_reducedButton;
    Pending m_pending;
    bool m_grouping = false;
    bool m_centering = false;
    bool m_reduced = false;
    bool m_hiddenOnPage = false;
    bool m_popupOpen = false;
    // Measuring text is the dear part of a relayout: both are kept until something changes.
    mutable QSize m_hint;
    mutable int m_reducedWidth = -1;
    RibbonActionControls m_controls{this};
};

} // namespace HarloRibbon
