/*
 * Controls a drop-down menu on the ribbon whose text belongs to a main action. addDropDownMenu()
 * of the tool bar and of its builder returns one and takes option 2 at creation; option 1 and the
 * clear-icon flag are set here afterwards.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class __attribute__((visibility("default"))) IVNLDropDownMenu
{
public:
    virtual ~IVNLDropDownMenu() {}
    // False without a main action.
    virtual bool setText(const QString& text) = 0;
    virtual QString getText() = 0;
    virtual void setOption1(bool value) = 0;
    virtual bool getOption1() = 0;
    virtual void setOption2(bool value) = 0;
    virtual bool getOption2() = 0;
    virtual void setClearTextWhenEmpty(bool value) = 0;
    virtual bool getClearTextWhenEmpty() = 0;
    virtual void setClearIconWhenEmpty(bool value) = 0;
    virtual bool getClearIconWhenEmpty() = 0;
    virtual void updateMainAction() = 0;
};

Q_DECLARE_INTERFACE(IVNLDropDownMenu, "IVNLDropDownMenu")
