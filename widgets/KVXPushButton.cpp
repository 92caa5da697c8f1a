/*
 * Implements a push button that is identified to style sheets by its object name and that corrects
 * its own width when painted. The constructors and setButtonType() write the name, and
 * paintEvent() reads it to decide whether widening applies. setButtonIcon() instead fixes the size
 * to that of the normal image and gives each state a background.
 */
#include "KVXPushButton.h"

#include "KVXWidgetsLog.h"

#include <QImage>

KVXPushButton::KVXPushButton(QWidget* parent, KVXPushButtonType type) : QPushButton(parent), m_type(type)
{
    setObjectName(formatObjectName(type));
}

KVXPushButton::KVXPushButton(QWidget* parent, int type) : KVXPushButton(parent, KVXPushButtonType(type)) {}

KVXPushButton::~KVXPushButton() = default;

QString KVXPushButton::formatObjectName(KVXPushButtonType type)
{
    return QStringLiteral("KVXPushButton_%1").arg(int(type));
}

void KVXPushButton::setButtonType(KVXPushButtonType type)
{
    setObjectName(formatObjectName(type));
}

void KVXPushButton::setButtonPadding(int padding)
{
    m_padding = padding;
}

void KVXPushButton::setButtonIcon(QString normal, QString hover, QString pressed, QString checked,
                                  QString disabled)
{
    const QImage image(normal);
    if (image.isNull())
        qCWarning(lcKvxWidgets) << "button image not found:" << normal;
    // The normal image sets the button's size for all states, so the others should have the same
    // dimensions.
    setFixedHeight(image.height());
    setFixedWidth(image.width());
    setStyleSheet(
        QStringLiteral("QPushButton{background:url(%1);}QPushButton:hover{background:url(%2);}"
                       "QPushButton:pressed{background:url(%3);}QPushButton:checked{background:url(%4);}"
                       "QPushButton:disabled{background:url(%5);}")
            .arg(normal, hover, pressed, checked, disabled));
}

void KVXPushButton::paintEvent(QPaintEvent* event)
{
    // The rule reads the type back from the name, so a renamed button follows its new name.
    const int free = width() - fontMetrics().horizontalAdvance(text());
    // With padding 16, width 80 and text 70 wide, 10 are free, so the width becomes 80 + 2 * 6 =
    // 92 and 22 are free.
    if (!m_widened && free < m_padding && objectName() != formatObjectName(KVXPushButtonImage)) {
        setFixedWidth(width() + 2 * (m_padding - free));
        // Changing the width causes another paint; the flag keeps the widening to a single time,
        // even if the text grows later.
        m_widened = true;
    }
    QPushButton::paintEvent(event);
}
