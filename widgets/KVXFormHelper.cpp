/*
 * Passes title settings from a dialog's owner on to its title bar, and adjusts the window itself
 * where a setting concerns both. The title bar is handed over after construction; until then the
 * forwarding setters do nothing, and what was asked for is not kept for later. So the order is:
 * construct with the window, hand over the bar, then configure.
 */
#include "KVXFormHelper.h"

#include "KVXDialogUIBase.h"
#include "KVXTitleBarBase.h"

#include <QApplication>
#include <QLabel>

KVXFormHelper::KVXFormHelper(QWidget* window) : QWidget(nullptr), m_window(window)
{
    // setWindowFlags replaces the whole set and hides a window that is already showing. Build the
    // helper before the window is shown, and set any different flags afterwards.
    if (m_window)
        m_window->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint |
                                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
}

void KVXFormHelper::setTitleWidgetPtr(KVXTitleBarBase* bar)
{
    m_titleBar = bar;
}

void KVXFormHelper::setTitleIco(const QString& path)
{
    if (m_titleBar)
        m_titleBar->setTitleIco(path);
}

void KVXFormHelper::setTitleIcoVisible(bool visible)
{
    if (m_titleBar)
        m_titleBar->setTitleIcoVisible(visible);
}

void KVXFormHelper::setTitle(const QString& text)
{
    if (m_titleBar)
        m_titleBar->setTitle(text);
}

void KVXFormHelper::setTitleHeight(int height)
{
    if (m_titleBar)
        m_titleBar->setTitleHeight(height);
}

void KVXFormHelper::setMinimumVisible(bool visible)
{
    if (m_titleBar)
        m_titleBar->setMinimumVisible(visible);
}

void KVXFormHelper::setMaximumVisible(bool visible)
{
    if (m_titleBar)
        m_titleBar->setMaximumVisible(visible);
}

void KVXFormHelper::setCloseVisible(bool visible)
{
    if (m_titleBar)
        m_titleBar->setCloseVisible(visible);
}

void KVXFormHelper::setMinimumEnable(bool enable)
{
    if (m_titleBar)
        m_titleBar->setMinimumEnable(enable);
}

void KVXFormHelper::setMaximumEnable(bool enable)
{
    if (m_titleBar)
        m_titleBar->setMaximumEnable(enable);
}

void KVXFormHelper::setCloseEnable(bool enable)
{
    if (m_titleBar)
        m_titleBar->setCloseEnable(enable);
}

void KVXFormHelper::setResize(bool resize)
{
    // Both pointers are needed here, so that the maximise button and the size grip change together
    // or not at all.
    if (!m_titleBar || !m_window)
        return;
    m_titleBar->setMaximumVisible(resize);
    m_titleBar->setResize(resize);
    // Only a QDialog has a size grip; for other windows just the title bar is changed.
    if (auto* dialog = qobject_cast<QDialog*>(m_window))
        dialog->setSizeGripEnabled(resize);
}

void KVXFormHelper::setTitleFont(QFont font)
{
    if (m_titleBar)
        m_titleBar->setTitleFont(font);
}

void KVXFormHelper::setTitlePosition(int left, int top)
{
    if (m_titleBar)
        m_titleBar->setTitlePosition(left, top);
}

void KVXFormHelper::setBigTitle(bool big)
{
    if (!m_titleBar)
        return;
    // Only the family comes from the application font; its size, weight and style are not carried
    // over.
    QFont font(QApplication::font().family());
    // Size and position belong together: 20-pixel text is placed at (15, 12), 12-pixel text at
    // (14, 12). A font or position set earlier is overwritten.
    if (big) {
        font.setPixelSize(20);
        font.setWeight(50);
        m_titleBar->setTitleFont(font);
        m_titleBar->setTitlePosition(15, 12);
    } else {
        font.setPixelSize(12);
        m_titleBar->setTitleFont(font);
        m_titleBar->setTitlePosition(14, 12);
    }
}

void KVXFormHelper::setHorizontalLineVisible(bool visible)
{
    // The line belongs to KVXDialogUIBase, not to the title bar. The cast gives null for any other
    // window, and for a null one, and the call then does nothing.
    if (auto* dialog = qobject_cast<KVXDialogUIBase*>(m_window))
        dialog->setHorizontalLineVisible(visible);
}

void KVXFormHelper::setTitleBackground(const QString&) {}
