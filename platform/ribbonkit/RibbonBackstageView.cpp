/*
 * Covers the parent widget with a column of buttons on the left and a stack of pages on the right.
 * Actions added to the widget arrive in actionEvent() and become command buttons, which close the
 * view when triggered, while addPage() makes tab-like buttons that switch the stack and leave the
 * view open. open() and close() install and remove an event filter on the parent, so the view
 * follows the parent's size only while it is open.
 */
#include "RibbonBackstageView.h"

#include "RibbonBackstageButton.h"

#include <QAction>
#include <QActionEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace HarloRibbon {

RibbonBackstageView::RibbonBackstageView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_column = new QWidget(this);
    m_column->setAutoFillBackground(true);
    QPalette columnPalette = m_column->palette();
    columnPalette.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    columnPalette.setColor(QPalette::ButtonText, palette().color(QPalette::HighlightedText));
    m_column->setPalette(columnPalette);
    m_commands = new QVBoxLayout(m_column);
    m_commands->setContentsMargins(0, 8, 0, 8);
    m_commands->setSpacing(2);
    auto* back = new RibbonBackstageButton(m_column);
    back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack, nullptr, this));
    back->setToolTip(tr("Back"));
    back->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(back, &QToolButton::clicked, this, &RibbonBackstageView::close);
    m_commands->addWidget(back, 0, Qt::AlignLeft);
    // The stretch must stay the last item: buttons are inserted at count() - 1, just before it.
    // With the back button and the stretch, count() is 2, so the first button goes in at index 1.
    m_commands->addStretch(1);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_column);
    layout->addWidget(m_pages, 1);
    // An explicitly hidden child stays hidden when its parent is shown, so the view waits for
    // open().
    hide();
}

QAction* RibbonBackstageView::addAction(const QIcon& icon, const QString& text)
{
    auto* action = new QAction(icon, text, this);
    QWidget::addAction(action);
    return action;
}

void RibbonBackstageView::actionEvent(QActionEvent* event)
{
    QAction* action = event->action();
    if (event->type() == QEvent::ActionAdded) {
        auto* button = new RibbonBackstageButton(m_column);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QToolButton::triggered, this, &RibbonBackstageView::close);
        m_commands->insertWidget(m_commands->count() - 1, button);
        m_buttons.insert(action, button);
    } else if (event->type() == QEvent::ActionRemoved) {
        // take() gives a null pointer for an action without a button, and deleting null does
        // nothing. The QPointer is also null if the button was destroyed earlier.
        delete m_buttons.take(action).data();
    }
    QWidget::actionEvent(event);
}

RibbonBackstageButton* RibbonBackstageView::addPage(QWidget* page, const QString& title)
{
    if (!page)
        return nullptr;
    m_pages->addWidget(page);
    auto* button = new RibbonBackstageButton(m_column);
    button->setText(title);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setTabStyle(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The button can outlive its page; the guarded pointer is then null and a click does nothing.
    QPointer<QWidget> guarded(page);
    connect(button, &QToolButton::clicked, this, [this, guarded] {
        if (guarded)
            setActivePage(guarded);
    });
    m_commands->insertWidget(m_commands->count() - 1, button);
    // QStackedWidget makes the first page added its current one by itself, so that page's button
    // starts out checked to match.
    if (m_pages->count() == 1)
        button->setChecked(true);
    return button;
}

void RibbonBackstageView::setActivePage(QWidget* page)
{
    if (page && m_pages->indexOf(page) >= 0)
        m_pages->setCurrentWidget(page);
}

QWidget* RibbonBackstageView::activePage() const
{
    return m_pages->currentWidget();
}

void RibbonBackstageView::cover()
{
    if (QWidget* host = parentWidget())
        setGeometry(host->rect());
}

void RibbonBackstageView::open()
{
    if (isVisible())
        return;
    // Emitted before the view is sized and shown, so a directly connected slot can still fill or
    // change pages unseen.
    emit aboutToShow();
    cover();
    if (QWidget* host = parentWidget())
        host->installEventFilter(this);
    show();
    raise();
    // Without the focus, Escape would go to another widget and not reach keyPressEvent().
    setFocus();
}

void RibbonBackstageView::close()
{
    if (!isVisible())
        return;
    emit aboutToHide();
    if (QWidget* host = parentWidget())
        host->removeEventFilter(this);
    hide();
}

bool RibbonBackstageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        cover();
    return QWidget::eventFilter(watched, event);
}

void RibbonBackstageView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RibbonBackstageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
}

} // namespace HarloRibbon
