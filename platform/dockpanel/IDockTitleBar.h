/*
 * Declares what a dock item's title bar must offer: state that can be read and set, and signals
 * for clicks, edits and button changes. VNLDockArea reaches it through the item and uses it to
 * keep the pin state in step with the layout.
 */
#pragma once

#include "hxDockPanelExport.h"

#include <QFrame>
#include <QIcon>

class QLabel;

// The title bar a dock item shows above its content. Mask bits: 0x04 close button, 0x10 pin button.
class HXDOCKPANEL_EXPORT IDockTitleBar : public QFrame
{
    Q_OBJECT
public:
    // The values are separate bits, so a mask can combine them: 0x04 | 0x10 gives 0x14 for both
    // buttons.
    enum Button
    {
        CloseButton = 0x04,
        PinButton = 0x10
    };

    explicit IDockTitleBar(QWidget* parent = nullptr) : QFrame(parent) {}
    ~IDockTitleBar() override = default;

    virtual void updateTitleBar(QWidget* item) = 0;
    virtual int buttons() const = 0;
    virtual void setButtons(int mask) = 0;
    virtual QString title() const = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual QLabel* titleLabel() const = 0;
    virtual QIcon icon() const = 0;
    virtual void setIcon(const QIcon& icon) = 0;
    virtual QSize iconSize() const = 0;
    virtual void setIconSize(const QSize& size) = 0;
    virtual bool isTitleEditable() const = 0;
    virtual void setTitleEditable(bool editable) = 0;
    virtual bool isPinned() const = 0;
    // The area passes silent as true when it pins or unpins an item itself.
    virtual void setPinned(bool checked, bool silent) = 0;
    virtual bool isActive() const = 0;
    virtual void setActive(bool active) = 0;
    virtual bool isTitleBarSuppressed() const = 0;
    virtual void setTitleBarSuppressed(bool suppressed) = 0;
    virtual void setPinEnabled(bool enabled) = 0;

Q_SIGNALS:
    void leftClicked();
    void rightClicked(const QPoint& globalPos);
    void titleEdited(const QString& title);
    void closeButtonClicked(bool checked);
    void pinButtonToggled(bool checked);
};
