/*
 * Places an icon label and a button inside the edit, over the text area, and keeps the text clear
 * of them with text margins. Both widgets start hidden; setLeftIcon and setRightIcon show them and
 * have updateTextAlign recompute the margins. The size setters do not recompute them, so a size
 * has to be set before its icon. Button clicks and text changes go out as signals.
 */
#include "KVXLineEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// The state images: an empty hover or pressed path falls back to the normal image.
QStringList stateImages(const QString& normal, const QString& hover, const QString& pressed)
{
    return {normal, hover.isEmpty() ? normal : hover, pressed.isEmpty() ? normal : pressed};
}
} // namespace

KVXLineEdit::KVXLineEdit(QWidget* parent, int width, int height) : QLineEdit(parent)
{
    resize(width, height);
    // Comes before initView, which derives the icon size from height().
    setFixedHeight(height);
    initView();
}

KVXLineEdit::~KVXLineEdit() = default;

void KVXLineEdit::initView()
{
    m_leftGap = 3;
    m_rightGap = 6;
    setObjectName(QStringLiteral("KVXLineEdit"));

    // With the default height of 26 this is int(15.6), so 15 pixels.
    const int side = int(height() * 0.6);
    m_leftIcon = new QLabel(this);
    m_leftIcon->setFixedSize(side, side);
    m_leftIcon->hide();
    m_leftIcon->setFocusPolicy(Qt::NoFocus);

    m_rightButton = new QPushButton(this);
    m_rightButton->setCursor(Qt::PointingHandCursor);
    m_rightButton->setFixedSize(side, side);
    m_rightButton->hide();
    // Keeps the keyboard focus in the text when the button is clicked.
    m_rightButton->setFocusPolicy(Qt::NoFocus);

    m_layout = new QHBoxLayout;
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_leftIcon);
    // The stretch pushes the icon to the left end and the button to the right end.
    m_layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_layout->addWidget(m_rightButton);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(m_leftGap, 0, m_rightGap, 0);
    setLayout(m_layout);

    updateTextAlign();
    connect(m_rightButton, &QPushButton::clicked, this, &KVXLineEdit::onRightButtonClicked);
    connect(this, &QLineEdit::textChanged, this, &KVXLineEdit::checkInputTextLength);
}

// A 15-pixel icon gives a left margin of 3 + 15 + 3 = 21, and a 15-pixel button a right margin of
// 6 + 15 + 6 - 2 = 25. Without them the margins are 3 and 6. Top and bottom stay as they were.
void KVXLineEdit::updateTextAlign()
{
    const QMargins current = textMargins();
    const QMargins layoutMargins = m_layout->contentsMargins();
    int left = m_leftGap;
    // Asks isHidden, not isVisible: before the window is shown, isVisible is false even for an
    // icon that will appear.
    if (!m_leftIcon->isHidden())
        left += m_leftIcon->width() + layoutMargins.left();
    int right = m_rightGap;
    if (!m_rightButton->isHidden())
        right += m_rightButton->width() + layoutMargins.right() - 2;
    setTextMargins(left, current.top(), right, current.bottom());
}

void KVXLineEdit::setLeftIcon(const QString& normal, const QString& hover, const QString& pressed)
{
    const QStringList images = stateImages(normal, hover, pressed);
    m_leftIcon->setStyleSheet(
        QStringLiteral("QLabel{border-image:url(%1); background:transparent;}"
                       "                              QLabel:hover{border-image:url(%2)}"
                       "                              QLabel:pressed{border-image:url(%3)}")
            .arg(images[0], images[1], images[2]));
    m_leftIcon->show();
    updateTextAlign();
}

void KVXLineEdit::setRightIcon(const QString& normal, const QString& hover, const QString& pressed)
{
    const QStringList images = stateImages(normal, hover, pressed);
    m_rightButton->setStyleSheet(
        QStringLiteral("QPushButton{image:url(%1); background:transparent; border: none;}"
                       "QPushButton:hover{image:url(%2)} QPushButton:pressed{image:url(%3)}")
            .arg(images[0], images[1], images[2]));
    m_rightButton->show();
    updateTextAlign();
}

void KVXLineEdit::setLeftIconSize(int width, int height)
{
    m_leftIcon->setFixedSize(width, height);
}
void KVXLineEdit::setRightIconSize(int width, int height)
{
    m_rightButton->setFixedSize(width, height);
}

void KVXLineEdit::getLeftIconSize(int& width, int& height)
{
    width = m_leftIcon->width();
    height = m_leftIcon->height();
}

void KVXLineEdit::getRightIconSize(int& width, int& height)
{
    width = m_rightButton->width();
    height = m_rightButton->height();
}

void KVXLineEdit::keyPressEvent(QKeyEvent* event)
{
    // A password must not be selected, copied out or pasted in.
    if (echoMode() == QLineEdit::Password &&
        (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy) ||
         event->matches(QKeySequence::Paste))) {
        // Accepted so that the shortcut does not go on to the parent widget.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void KVXLineEdit::onRightButtonClicked()
{
    emit rigthButtonClicked();
}

void KVXLineEdit::checkInputTextLength(const QString& text)
{
    // Counts UTF-16 units, and is also sent when code sets the text.
    emit inputTextLength(text.length());
}
