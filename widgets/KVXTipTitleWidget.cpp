/*
 * Shows a title with a close button and moves the parent widget when the title is dragged. The
 * label's mouse events arrive through eventFilter: a press stores the pointer position, each move
 * shifts the parent by the distance since the last one, and a release ends the drag. The close
 * button only emits closeWidget; the receiver decides what to close.
 */
#include "KVXTipTitleWidget.h"

#include "KVXUIResource.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int kCloseWidth = 29;
constexpr int kCloseHeight = 22;
} // namespace

KVXTipTitleWidget::KVXTipTitleWidget(QWidget* parent)
    : QWidget(parent), m_titleLabel(new QLabel(this)), m_closeButton(new QPushButton(this))
{
    m_titleLabel->setStyleSheet(
        QStringLiteral("padding:25px 22px 25px 22px;font-size:14px;font-family:Arial;color: #FFFFFF;"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_titleLabel);

    // The close images live in the program's image folder, not in a skin.
    const QString folder = KVXUIResource::getAppAbsPath() + QStringLiteral("/images/");
    // The button is not in the layout, so it is placed by hand here and again in resizeEvent.
    m_closeButton->setGeometry(width() - kCloseWidth, 1, kCloseWidth, kCloseHeight);
    m_closeButton->setStyleSheet(QStringLiteral("QPushButton{border-image:url(") + folder +
                                 QStringLiteral("closedefault.png)}QPushButton:hover{border-image:url(") +
                                 folder +
                                 QStringLiteral("Close_Enter.png)}QPushButton:pressed{border-image:url(") +
                                 folder + QStringLiteral("Close_Down.png)}background-color:transparent;"));
    connect(m_closeButton, &QPushButton::clicked, this, &KVXTipTitleWidget::closeWidget);
    m_titleLabel->installEventFilter(this);
}

void KVXTipTitleWidget::setTitleText(const QString& text)
{
    m_titleLabel->setText(text);
}

bool KVXTipTitleWidget::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* window = parentWidget();
    // Without a parent there is nothing to move, and the label handles its events as usual.
    if (watched != m_titleLabel || !window)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
        m_pressed = true;
        m_lastX = global.x();
        m_lastY = global.y();
        return true;
    }
    case QEvent::MouseMove: {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
        if (m_pressed && isVisible()) {
            // Global positions are needed because the label travels with the window. From (500,
            // 300) to (510, 295) the window moves by (10, -5), and the new point becomes the base
            // for the next step.
            window->move(window->pos() + QPoint(global.x() - m_lastX, global.y() - m_lastY));
            m_lastX = global.x();
            m_lastY = global.y();
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        m_lastX = 0;
        m_lastY = 0;
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void KVXTipTitleWidget::resizeEvent(QResizeEvent* event)
{
    // Keeps the button at the right edge: a width of 400 puts it at x = 400 - 29 = 371.
    m_closeButton->setGeometry(width() - kCloseWidth, 0, kCloseWidth, kCloseHeight);
    QWidget::resizeEvent(event);
}
