#pragma once

#include "KVXFrameworkExport.h"

#include <QPushButton>

// A title-bar button whose tooltip changes while it is checked.
class KVXFRAMEWORK_EXPORT hxDockButton : public QPushButton
{
    Q_OBJECT
public:
    explicit hxDockButton(QWidget* parent = nullptr);
    void setCheckedToolTip(const QString& text) { m_checkedToolTip = text; }
    QString checkedToolTip() const { return m_checkedToolTip; }

protected:
    bool event(QEvent* event) override;

private:
    QString m_checkedToolTip;
};
