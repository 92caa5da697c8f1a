/*
 * Shows a short text that fades out on a timer. tips() builds the box, places it if a size was
 * given and shows it; onTimer then lowers the alpha and rewrites the sheet at each step.
 */
#include "KVXTipsBox.h"

#include "KVXFont.h"

#include <QCursor>
#include <QFontMetrics>
#include <QTimer>

namespace {
constexpr int kLineHeight = 30;
}

KVXTipsBox::KVXTipsBox(const QString& text, QWidget* parent) : QLabel(nullptr), m_timer(nullptr)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAlignment(Qt::AlignCenter);
    setText(text);
    // setParent drops the window type, so the box becomes a child drawn inside the parent; without
    // one it floats as a tool window.
    if (parent)
        setParent(parent);

    QFont font = KVXFont::defaultFont();
    font.setPixelSize(14);
    setFont(font);
    applyAlpha();
    setFixedSize(QFontMetrics(font).horizontalAdvance(text) + 30, kLineHeight);

    if (parent && width() > parent->width() - 60) {
        const int oldWidth = width();
        const int newWidth = parent->width() - 60;
        setFixedWidth(newWidth);
        // A text 500 wide in a parent of 260 gets a width of 200 and 500 / 200 + 1 = 3 lines, so
        // 90 pixels of height. The test for newWidth avoids a division by zero.
        setFixedHeight((newWidth > 0 ? oldWidth / newWidth + 1 : 1) * kLineHeight);
        setWordWrap(true);
    }

    m_timer = new QTimer(this);
    m_timer->setInterval(30);
    connect(m_timer, &QTimer::timeout, this, &KVXTipsBox::onTimer);
    m_timer->start();
}

void KVXTipsBox::tips(const QString& text, QWidget* parent, const QSize& size)
{
    auto* box = new KVXTipsBox(text, parent);
    // With the default empty size the box keeps its computed size and is not moved.
    if (size.width() >= 1 && size.height() >= 1) {
        box->setFixedSize(size);
        if (parent)
            box->move((parent->width() - box->width()) >> 1, (parent->height() - box->height()) >> 1);
        else
            box->move(QCursor::pos());
    }
    box->show();
}

void KVXTipsBox::applyAlpha()
{
    setStyleSheet(
        QStringLiteral("color:white;border-radius:5px;background-color:rgba(80, 80, 80, %1);").arg(m_alpha));
}

void KVXTipsBox::onTimer()
{
    if (m_hovered)
        return;
    // From 200 in steps of 3, the 67th tick falls below 1, about 2 seconds after the start.
    m_alpha -= 3;
    if (m_alpha < 1) {
        m_timer->stop();
        hide();
        // A box without parent has no one to take it away: it goes once it has faded.
        if (!parentWidget())
            deleteLater();
        return;
    }
    applyAlpha();
}

void KVXTipsBox::enterEvent(QEvent* event)
{
    m_hovered = true;
    // The fade starts over from full strength once the pointer leaves.
    m_alpha = 200;
    applyAlpha();
    QLabel::enterEvent(event);
}

void KVXTipsBox::leaveEvent(QEvent* event)
{
    m_hovered = false;
    QLabel::leaveEvent(event);
}
