/*
 * Builds a modal message box and turns the user's click into one standard-button value. The public
 * static calls fill in a title and pick an image, then end in run(), which constructs the box,
 * executes it and converts its result. Both halves share the button box's table, which maps each
 * button object to its flag value: addStandardButtons fills it, setDefaultButton searches it by
 * value, and onButtonClicked reads it for the dialog's result code. For that reason the buttons
 * have to be added before the default is chosen.
 */
#include "KVXMessageBox.h"

#include "KVXDialogButtonBox.h"
#include "KVXFont.h"
#include "KVXFormHelper.h"
#include "KVXMessageLayout.h"
#include "KVXPushButton.h"
#include "KVXStyleHelper.h"
#include "KVXUIResource.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace {
// One row per button the box can offer. The text stays in its source form here because
// QT_TRANSLATE_NOOP only marks it for the translation tools; addStandardButtons translates it when
// a box is built.
struct StandardButtonInfo
{
    int value;
    const char* text;
    QDialogButtonBox::ButtonRole role;
};

// Texts are translated in the context "KVXDialogButtonBox".
const StandardButtonInfo kStandardButtons[] = {
    {KVXMessageBox::Adopt, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "引用"), QDialogButtonBox::YesRole},
    {KVXMessageBox::Rename, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "重命名"), QDialogButtonBox::YesRole},
    {KVXMessageBox::NewAddButton, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "新增"), QDialogButtonBox::YesRole},
    {KVXMessageBox::MatchButton, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "匹配"),
     QDialogButtonBox::AcceptRole},
    {KVXMessageBox::Ok, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "确定"), QDialogButtonBox::AcceptRole},
    {KVXMessageBox::Save, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "保存"), QDialogButtonBox::AcceptRole},
    {KVXMessageBox::SaveAll, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "保存全部"),
     QDialogButtonBox::AcceptRole},
    {KVXMessageBox::Open, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "打开"), QDialogButtonBox::AcceptRole},
    {KVXMessageBox::Yes, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "是"), QDialogButtonBox::YesRole},
    {KVXMessageBox::YesToAll, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "全部是"), QDialogButtonBox::YesRole},
    {KVXMessageBox::No, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "否"), QDialogButtonBox::NoRole},
    {KVXMessageBox::NoToAll, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "全部否"), QDialogButtonBox::NoRole},
    {KVXMessageBox::Abort, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "放弃"), QDialogButtonBox::RejectRole},
    {KVXMessageBox::Retry, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "重试"), QDialogButtonBox::AcceptRole},
    {KVXMessageBox::Ignore, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "忽略"), QDialogButtonBox::AcceptRole},
    {KVXMessageBox::Close, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "关闭"), QDialogButtonBox::RejectRole},
    {KVXMessageBox::Cancel, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "取消"), QDialogButtonBox::RejectRole},
    {KVXMessageBox::Discard, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "不保存"),
     QDialogButtonBox::DestructiveRole},
    {KVXMessageBox::Help, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "帮助"), QDialogButtonBox::HelpRole},
    {KVXMessageBox::Apply, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "应用"), QDialogButtonBox::ApplyRole},
    {KVXMessageBox::Reset, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "重置"), QDialogButtonBox::ResetRole},
    {KVXMessageBox::Continue, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "继续"), QDialogButtonBox::YesRole},
    {KVXMessageBox::RestoreDefaults, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "恢复默认"),
     QDialogButtonBox::ResetRole},
    {KVXMessageBox::DeleteAll, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "全部删除"),
     QDialogButtonBox::YesRole},
    {KVXMessageBox::Remove, QT_TRANSLATE_NOOP("KVXDialogButtonBox", "移除"), QDialogButtonBox::YesRole},
};

// Only an empty title takes the fallback. It is looked up in the context "KVXMessageBox", so
// callers have to mark it with that same context for a translation to be found.
QString titleOr(const QString& title, const char* fallback)
{
    return title.isEmpty() ? QCoreApplication::translate("KVXMessageBox", fallback) : title;
}

QString imageOf(KVXMessageBox::KVXInformationIconType type)
{
    switch (type) {
    case KVXMessageBox::InfoIcon:
        return QStringLiteral("msg_info.png");
    case KVXMessageBox::SuccessIcon:
        return QStringLiteral("msg_success.png");
    }
    // A value outside the enum gives an empty name, and run() then sets no image.
    return QString();
}
} // namespace

KVXMessageBox::KVXMessageBox(QWidget* parent, const QString& title, const QString& text,
                             KVXStandardButtons buttons, KVXStandardButton defaultButton)
    // Without a window of the caller's, over the window the user works in, not in the screen's middle.
    : KVXDialogUIBase(true, parent ? parent : QApplication::activeWindow())
{
    // Creates m_textLabel and m_buttonBox, which the lines below use, so it has to stay first.
    setupUi(widCenterContent());
    resize(416, 236);
    KVXMessageLayout::setUpTitle(getFormHelperPtr(), title);
    KVXMessageLayout::setUpTextLabel(m_textLabel);
    m_textLabel->setText(text);
    m_textLabel->setFont(KVXFont::defaultFont());
    setWindowTitle(title);
    addStandardButtons(buttons);
    m_buttonBox->layout()->setSpacing(15);
    setDefaultButton(defaultButton);
    // One connection serves the whole row; the signal tells the slot which button was clicked.
    connect(m_buttonBox, &QDialogButtonBox::clicked, this, &KVXMessageBox::onButtonClicked);
}

KVXMessageBox::~KVXMessageBox() = default;

void KVXMessageBox::setupUi(QWidget* widget)
{
    m_iconLabel = KVXMessageLayout::makeIconLabel(this);
    m_textLabel = KVXMessageLayout::makeTextLabel(this, QStringLiteral("arial"));

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("pButtonBox"));
    buttonRow->setSpacing(6);
    m_buttonBox = new KVXDialogButtonBox(this);
    m_buttonBox->setObjectName(QStringLiteral("m_pButtonBox"));
    buttonRow->addWidget(m_buttonBox);

    KVXMessageLayout::fillMessageColumn(widget, KVXMessageLayout::makeContentRow(m_iconLabel, m_textLabel),
                                        buttonRow);
}

// Walks the table rather than the flags, so buttons are created in the order of kStandardButtons
// and bits without a row are ignored. Yes | No is 0x00014000: it matches the rows for 0x00004000
// and 0x00010000 and skips the rest. NoButton matches no row and leaves the box without buttons.
void KVXMessageBox::addStandardButtons(KVXStandardButtons buttons)
{
    m_buttonBox->buttonTable().clear();
    for (const StandardButtonInfo& info : kStandardButtons) {
        if (!(buttons & KVXStandardButton(info.value)))
            continue;
        auto* button = new KVXPushButton(nullptr, KVXPushButtonNormal);
        button->setText(QCoreApplication::translate("KVXDialogButtonBox", info.text));
        m_buttonBox->buttonTable().insert(button, info.value);
        // The button was made without a parent; the box takes ownership here and places it by its
        // role.
        m_buttonBox->addButton(button, info.role);
    }
}

// A reverse lookup, from flag value to button. NoButton, or a button that was not asked for,
// changes nothing: with Ok as the only button and Yes as the default, key() returns null and no
// default is set.
void KVXMessageBox::setDefaultButton(KVXStandardButton value)
{
    QAbstractButton* button = m_buttonBox->buttonTable().key(int(value), nullptr);
    // The cast holds because addStandardButtons puts only KVXPushButton objects in the table.
    if (value != NoButton && button)
        setDefaultButton(static_cast<KVXPushButton*>(button));
}

// Refuses a button that is not in this box's table, null included, since only newly made buttons
// are inserted there. The button was created with the normal type, so besides Qt's default flag it
// gets the default type, and the style is set after that change.
void KVXMessageBox::setDefaultButton(KVXPushButton* button)
{
    if (!m_buttonBox->buttonTable().contains(button))
        return;
    m_defaultButton = button;
    button->setDefault(true);
    button->setButtonType(KVXPushButtonDefault);
    KVXStyleHelper* helper = KVXStyleHelper::getInstance();
    helper->setStyle(button, helper->currentStyle());
    // With the focus here, Space presses this button too, not just Enter.
    button->setFocus();
}

void KVXMessageBox::setTitle(const QString& title)
{
    setWindowTitle(title);
}
void KVXMessageBox::setText(const QString& text)
{
    m_textLabel->setText(text);
}
// Expects a full path; run() puts the image directory in front of the file name.
void KVXMessageBox::setIcon(const QString& path)
{
    KVXMessageLayout::showImage(m_iconLabel, path);
}

// A button outside the table, or null, gives 0, which is NoButton.
int KVXMessageBox::standardButton(QAbstractButton* button)
{
    return m_buttonBox->buttonTable().value(button, 0);
}

// The result code handed to done(). Each value in the table is nonzero, which leaves 0 to mean
// that the box closed without a button.
int KVXMessageBox::execReturnCode(QAbstractButton* button)
{
    return standardButton(button);
}

QAbstractButton* KVXMessageBox::clickedButton()
{
    return m_clickedButton;
}
void KVXMessageBox::translateUI() {}

void KVXMessageBox::onButtonClicked(QAbstractButton* button)
{
    // Stored before done() ends the dialog, because run() reads it once exec() returns. Each
    // button closes the box, Help and Apply included, and Cancel gives 0x00400000 rather than 0.
    m_clickedButton = button;
    done(execReturnCode(button));
}

void KVXMessageBox::changeEvent(QEvent* event)
{
    // The texts were translated when the box was made; a language change mid-run is ignored.
    if (event->type() == QEvent::LanguageChange)
        return;
    KVXDialogUIBase::changeEvent(event);
}

KVXMessageBox::KVXStandardButton KVXMessageBox::run(QWidget* parent, const QString& title,
                                                    const QString& text, KVXStandardButtons buttons,
                                                    KVXStandardButton defaultButton, const QString& image)
{
    // A local box, destroyed when run() returns, so the clicked button is turned into its value
    // before that.
    KVXMessageBox box(parent, title, text, buttons, defaultButton);
    if (!image.isEmpty())
        box.setIcon(KVXUIResource::getImageAbsPath() + image);
    // QDialog's reject(), which the Escape key calls, gives 0. Cancel then comes back even if no
    // such button was offered: a box with only Ok can answer Ok or Cancel.
    if (box.exec() == 0)
        return Cancel;
    return KVXStandardButton(box.standardButton(box.clickedButton()));
}

KVXMessageBox::KVXStandardButton KVXMessageBox::information(QWidget* parent, const QString& title,
                                                            const QString& text, KVXStandardButtons buttons,
                                                            KVXStandardButton defaultButton,
                                                            KVXInformationIconType type)
{
    return run(parent, title, text, buttons, defaultButton, imageOf(type));
}

// The calls error, success and critical differ only in the file name they pass to run().
KVXMessageBox::KVXStandardButton KVXMessageBox::error(QWidget* parent, const QString& title,
                                                      const QString& text, KVXStandardButtons buttons,
                                                      KVXStandardButton defaultButton)
{
    return run(parent, title, text, buttons, defaultButton, QStringLiteral("error.png"));
}

KVXMessageBox::KVXStandardButton KVXMessageBox::success(QWidget* parent, const QString& title,
                                                        const QString& text, KVXStandardButtons buttons,
                                                        KVXStandardButton defaultButton)
{
    return run(parent, title, text, buttons, defaultButton, QStringLiteral("msg_success.png"));
}

KVXMessageBox::KVXStandardButton KVXMessageBox::critical(QWidget* parent, const QString& title,
                                                         const QString& text, KVXStandardButtons buttons,
                                                         KVXStandardButton defaultButton)
{
    return run(parent, title, text, buttons, defaultButton, QStringLiteral("msg_failed.png"));
}

KVXMessageBox::KVXStandardButton KVXMessageBox::information(const QString& text, KVXInformationIconType type,
                                                            QString title, QWidget* parent)
{
    return information(parent, titleOr(title, QT_TRANSLATE_NOOP("KVXMessageBox", "提示")), text, Ok, Ok,
                       type);
}

KVXMessageBox::KVXStandardButton KVXMessageBox::information(const QString& text, KVXStandardButtons buttons,
                                                            KVXStandardButton defaultButton,
                                                            KVXInformationIconType type, QString title,
                                                            QWidget* parent)
{
    return information(parent, titleOr(title, QT_TRANSLATE_NOOP("KVXMessageBox", "提示")), text, buttons,
                       defaultButton, type);
}

// A question closed without a button answers Cancel, not No, so a caller offering Yes and No does
// best to compare with Yes.
KVXMessageBox::KVXStandardButton KVXMessageBox::question(const QString& text, KVXStandardButtons buttons,
                                                         KVXStandardButton defaultButton, QString title,
                                                         QWidget* parent)
{
    return run(parent, titleOr(title, QT_TRANSLATE_NOOP("KVXMessageBox", "询问")), text, buttons,
               defaultButton, QStringLiteral("msg_question.png"));
}

KVXMessageBox::KVXStandardButton KVXMessageBox::error(const QString& text, QString title, QWidget* parent)
{
    return error(parent, titleOr(title, QT_TRANSLATE_NOOP("KVXMessageBox", "错误")), text, Ok, Ok);
}

// Shares the image of critical(); the fallback title is what marks it as a warning.
KVXMessageBox::KVXStandardButton KVXMessageBox::warning(const QString& text, QString title, QWidget* parent)
{
    return critical(parent, titleOr(title, QT_TRANSLATE_NOOP("KVXMessageBox", "警告")), text, Ok, Ok);
}
