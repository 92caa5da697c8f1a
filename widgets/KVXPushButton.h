#pragma once

#include "KVXUIStyleExport.h"

#include <QPushButton>

// Button types; a type only names the button for the skin and exempts image buttons from widening.
enum KVXPushButtonType : int
{
    KVXPushButtonNormal = 0,
    KVXPushButtonDefault = 1,
    KVXPushButtonImage = 4
};

// The family's push button: its type lives in its object name, and it widens itself once when its text
// leaves too little room.
class KVXUISTYLE_EXPORT KVXPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit KVXPushButton(QWidget* parent = nullptr, KVXPushButtonType type = KVXPushButtonNormal);
    KVXPushButton(QWidget* parent, int type);
    ~KVXPushButton() override;

    void setButtonType(KVXPushButtonType type);
    void setButtonType(int type) { setButtonType(KVXPushButtonType(type)); }
    void setButtonPadding(int padding);
    void setButtonIcon(QString normal, QString hover, QString pressed, QString checked, QString disabled);

    KVXPushButtonType buttonType() const { return m_type; }
    bool isWidened() const { return m_widened; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString formatObjectName(KVXPushButtonType type);

    KVXPushButtonType m_type;
    bool m_widened = false;
    int m_padding = 16;
};
