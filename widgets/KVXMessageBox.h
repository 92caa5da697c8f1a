/*
 * Declares a message box that outside code can use through static calls: they show the box, block
 * until the user answers and return the chosen KVXStandardButton. The public overloads begin with
 * the text and take an optional parent last; the private ones begin with the parent and take each
 * value explicitly. Setters and lookups are private, so a box gets its content from the
 * constructor or from run().
 */
#pragma once

#include "KVXDialogUIBase.h"

class KVXDialogButtonBox;
class KVXPushButton;
class QAbstractButton;
class QLabel;

// The family's modal message box: icon, text and a row of standard buttons.
class KVXUISTYLE_EXPORT KVXMessageBox : public KVXDialogUIBase
{
    Q_OBJECT
public:
    // Each button has a bit of its own, so several can be joined in KVXStandardButtons: Yes | No
    // is 0x00014000. The same values serve as dialog result codes, so a new button needs a free,
    // nonzero bit, and a row in kStandardButtons before it can be shown.
    enum KVXStandardButton
    {
        NoButton = 0x00000000,
        Adopt = 0x00000040,
        Rename = 0x00000080,
        NewAddButton = 0x00000100,
        MatchButton = 0x00000200,
        Ok = 0x00000400,
        Save = 0x00000800,
        SaveAll = 0x00001000,
        Open = 0x00002000,
        Yes = 0x00004000,
        YesToAll = 0x00008000,
        No = 0x00010000,
        NoToAll = 0x00020000,
        Abort = 0x00040000,
        Retry = 0x00080000,
        Ignore = 0x00100000,
        Close = 0x00200000,
        Cancel = 0x00400000,
        Discard = 0x00800000,
        Help = 0x01000000,
        Apply = 0x02000000,
        Reset = 0x04000000,
        Continue = 0x08000000,
        RestoreDefaults = 0x10000000,
        DeleteAll = 0x20000000,
        Remove = 0x40000000,

        // FirstButton, LastButton, YesAll and NoAll are second names for values above, not further
        // buttons.
        FirstButton = Adopt,
        LastButton = Remove,
        YesAll = YesToAll,
        NoAll = NoToAll,
        FlagMask = 0x00000300
    };
    Q_ENUM(KVXStandardButton)
    Q_DECLARE_FLAGS(KVXStandardButtons, KVXStandardButton)

    enum KVXInformationIconType
    {
        InfoIcon = 0,
        SuccessIcon = 1
    };
    Q_ENUM(KVXInformationIconType)

    explicit KVXMessageBox(QWidget* parent = nullptr, const QString& title = QString(),
                           const QString& text = QString(), KVXStandardButtons buttons = Ok,
                           KVXStandardButton defaultButton = Ok);
    ~KVXMessageBox() override;

    static KVXStandardButton information(const QString& text, KVXInformationIconType type = InfoIcon,
                                         QString title = QString(), QWidget* parent = nullptr);
    // There is no default argument for defaultButton: a caller who chooses the buttons names it
    // too, or passes NoButton.
    static KVXStandardButton information(const QString& text, KVXStandardButtons buttons,
                                         KVXStandardButton defaultButton,
                                         KVXInformationIconType type = InfoIcon, QString title = QString(),
                                         QWidget* parent = nullptr);
    // The cast is needed because the flag operators are declared only after the class; at this
    // point Yes | No is a plain int.
    static KVXStandardButton question(const QString& text,
                                      KVXStandardButtons buttons = KVXStandardButtons(Yes | No),
                                      KVXStandardButton defaultButton = NoButton, QString title = QString(),
                                      QWidget* parent = nullptr);
    static KVXStandardButton error(const QString& text, QString title = QString(), QWidget* parent = nullptr);
    static KVXStandardButton warning(const QString& text, QString title = QString(),
                                     QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onButtonClicked(QAbstractButton* button);

private:
    static KVXStandardButton information(QWidget* parent, const QString& title, const QString& text,
                                         KVXStandardButtons buttons, KVXStandardButton defaultButton,
                                         KVXInformationIconType type);
    static KVXStandardButton error(QWidget* parent, const QString& title, const QString& text,
                                   KVXStandardButtons buttons, KVXStandardButton defaultButton);
    static KVXStandardButton success(QWidget* parent, const QString& title, const QString& text,
                                     KVXStandardButtons buttons, KVXStandardButton defaultButton);
    static KVXStandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                      KVXStandardButtons buttons, KVXStandardButton defaultButton);
    // Builds the box, shows the image of the current skin and runs it; a box closed without a button
    // answers Cancel.
    static KVXStandardButton run(QWidget* parent, const QString& title, const QString& text,
                                 KVXStandardButtons buttons, KVXStandardButton defaultButton,
                                 const QString& image);

    void setupUi(QWidget* widget);
    void setTitle(const QString& title);
    void setText(const QString& text);
    void setIcon(const QString& path);
    void setDefaultButton(KVXPushButton* button);
    // Finds the button for the value and hands it to the overload above.
    void setDefaultButton(KVXStandardButton button);
    void addStandardButtons(KVXStandardButtons buttons);
    int standardButton(QAbstractButton* button);
    int execReturnCode(QAbstractButton* button);
    QAbstractButton* clickedButton();
    void translateUI();

    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    KVXDialogButtonBox* m_buttonBox = nullptr;
    // Null until a button is clicked, and owned by the button box.
    QAbstractButton* m_clickedButton = nullptr;
    KVXPushButton* m_defaultButton = nullptr;
};

// Lets callers write Ok | Cancel as KVXStandardButtons; without this the result would be an int,
// which does not convert implicitly to the flags type.
Q_DECLARE_OPERATORS_FOR_FLAGS(KVXMessageBox::KVXStandardButtons)
