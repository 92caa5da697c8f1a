#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

// A command as the framework's containers, tool bars and menus see it. Objects cross from one deliverable
// to another as this interface, so the order of its operations is part of the contract. Default
// visibility: every deliverable sees one type.
class __attribute__((visibility("default"))) IVNLAction
{
public:
    // No implementation reads it; containers pass SmallIcon.
    enum IconType
    {
        SmallIcon = 0,
        LargeIcon = 1,
    };

    virtual ~IVNLAction() {}
    virtual QString getName() const = 0;
    virtual QString getCaption() const = 0;
    virtual QString getHint() const = 0;
    virtual QIcon getIcon(IconType type) const = 0;
    virtual QString getShortCut() const = 0;
    virtual bool isVisible() const = 0;
    virtual bool isEnabled() const = 0;
    // True when the action ran.
    virtual bool execute() = 0;
    virtual bool isChecked() const = 0;
};

Q_DECLARE_INTERFACE(IVNLAction, "IVNLAction")
