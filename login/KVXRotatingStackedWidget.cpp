/*
 * Shows a page change as a turn drawn from pictures of the pages. rotateTo hides the current page
 * and starts an animation that drives m_rotateVal; paintEvent draws the old page up to 90 degrees
 * and the target page after that. animDone then makes the target the real current page. m_turning
 * selects between turning and normal painting and blocks a second turn.
 */
#include "KVXRotatingStackedWidget.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QTransform>

KVXRotatingStackedWidget::KVXRotatingStackedWidget(QWidget* parent) : QStackedWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

KVXRotatingStackedWidget::~KVXRotatingStackedWidget() = default;

void KVXRotatingStackedWidget::rotateTo(int index)
{
    if (m_turning || index < 0 || index >= count())
        return;
    m_targetPage = index;
    const QRect frame = frameRect();
    // The target page takes the frame's size now, since paintEvent renders it before it becomes
    // current.
    widget(index)->setGeometry(0, 0, frame.width(), frame.height());

    // One animation at a time, freed when the turn ends.
    m_animation = new QPropertyAnimation(this, "rotateVal", this);
    m_animation->setDuration(700);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    m_animation->setStartValue(m_startAngle);
    m_animation->setEndValue(m_endAngle);
    connect(m_animation, &QPropertyAnimation::valueChanged, this, &KVXRotatingStackedWidget::valChanged);
    connect(m_animation, &QPropertyAnimation::finished, this, &KVXRotatingStackedWidget::animDone);

    // A visible page would paint itself over the turning picture; hidden, it can still be rendered
    // into one.
    if (currentWidget())
        currentWidget()->hide();
    m_turning = true;
    m_animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void KVXRotatingStackedWidget::nextPage()
{
    // The test avoids a modulo by zero; rotateTo then refuses index 0 of an empty stack.
    rotateTo(count() == 0 ? 0 : (currentIndex() + 1) % count());
}

void KVXRotatingStackedWidget::valChanged(QVariant)
{
    repaint();
}

void KVXRotatingStackedWidget::animDone()
{
    m_rotateVal = 0;
    m_turning = false;
    m_animation = nullptr;
    QWidget* target = widget(m_targetPage);
    target->show();
    target->raise();
    setCurrentWidget(target);
    repaint();
}

void KVXRotatingStackedWidget::paintEvent(QPaintEvent* event)
{
    if (!m_turning) {
        QStackedWidget::paintEvent(event);
        return;
    }
    const bool second = m_rotateVal > 90;
    QWidget* page = second ? widget(m_targetPage) : currentWidget();
    if (!page)
        return;
    QPixmap pixmap(page->size());
    pixmap.fill(Qt::transparent);
    page->render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);

    const int width = frameRect().width();
    QTransform transform;
    transform.translate(width / 2.0, 0);
    // Adding 180 makes the target face the viewer instead of appearing mirrored: 120 gives 300,
    // and the end at 180 gives 360, which is flat.
    transform.rotate(second ? m_rotateVal + 180 : m_rotateVal, Qt::YAxis);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(transform);
    painter.drawPixmap(-width / 2, 0, pixmap);
}
