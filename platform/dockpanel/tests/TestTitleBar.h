/*
 * Gives the dock tests a small working IDockTitleBar. The label holds the title and the button
 * holds the pinned state, so the getters read the widgets and no copy can drift. The icon, active
 * and editable setters do nothing, and their getters return fixed values.
 */
#pragma once

#include "GTextLabel.h"
#include "IDockTitleBar.h"

#include <QHBoxLayout>
#include <QPushButton>

// A plain title bar: a label and a checkable pin button.
class TestTitleBar : public IDockTitleBar
{
public:
    TestTitleBar() : m_label(new GTextLabel(this)), m_pin(new QPushButton("pin", this))
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 0, 4, 0);
        layout->addWidget(m_label, 1);
        layout->addWidget(m_pin);
        // A button that is not checkable never emits toggled, and pinning would go unnoticed.
        m_pin->setCheckable(true);
        setFixedHeight(24);
        // Signal to signal: a click, or setPinned without silent, reaches the listeners of
        // pinButtonToggled.
        connect(m_pin, &QPushButton::toggled, this, &IDockTitleBar::pinButtonToggled);
    }
    QPushButton* pinButton() const { return m_pin; }
    void updateTitleBar(QWidget*) override {}
    int buttons() const override { return m_mask; }
    void setButtons(int mask) override { m_mask = mask; }
    QString title() const override { return m_label->text(); }
    void setTitle(const QString& t) override { m_label->setText(t); }
    QLabel* titleLabel() const override { return m_label; }
    QIcon icon() const override { return {}; }
    void setIcon(const QIcon&) override {}
    QSize iconSize() const override { return {}; }
    void setIconSize(const QSize&) override {}
    bool isTitleEditable() const override { return false; }
    void setTitleEditable(bool) override {}
    bool isPinned() const override { return m_pin->isChecked(); }
    void setPinned(bool checked, bool silent) override
    {
        // blockSignals returns the former setting, which is put back afterwards, so a block set by
        // a caller outlasts this call.
        const bool was = m_pin->blockSignals(silent);
        m_pin->setChecked(checked);
        m_pin->blockSignals(was);
    }
    bool isActive() const override { return false; }
    void setActive(bool) override {}
    bool isTitleBarSuppressed() const override { return m_suppressed; }
    void setTitleBarSuppressed(bool s) override
    {
        // Kept apart from visibility, since isVisible() is also false while a parent is hidden.
        m_suppressed = s;
        QFrame::setVisible(!s);
    }
    void setPinEnabled(bool) override {}

private:
    GTextLabel* m_label;
    QPushButton* m_pin;
    int m_mask = 0x14;
    bool m_suppressed = false;
};
