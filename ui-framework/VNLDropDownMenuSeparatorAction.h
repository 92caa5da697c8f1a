#pragma once

#include "IVNLAction.h"

#include <QPointer>

class QAction;

// A separator of a drop-down menu, seen as a framework action so that callers can hand it back for removal.
// It owns its separator QAction.
class VNLDropDownMenuSeparatorAction : public IVNLAction
{
public:
    explicit VNLDropDownMenuSeparatorAction(QAction* separator);
    ~VNLDropDownMenuSeparatorAction() override;

    QString getName() const override { return QString(); }
    QString getCaption() const override { return QString(); }
    QString getHint() const override { return QString(); }
    QIcon getIcon(IconType) const override { return QIcon(); }
    QString getShortCut() const override { return QString(); }
    bool isVisible() const override { return true; }
    bool isEnabled() const override { return true; }
    bool execute() override { return true; }
    bool isChecked() const override { return false; }

    QAction* separator() const;

private:
    QPointer<QAction> m_separator;
};
