#pragma once

#include <QAction>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

class VNLAction;

// The records a frame tool bar keeps of what it asked the builder for, replayed on every activation.

struct VNLPageRecord
{
    QString name;
    QString afterName;
    // -1: the page goes after afterName.
    int index = -1;
};

struct VNLGroupRecord
{
    QString pageName;
    QString groupName;
    // The group after which an added group goes, or before which an inserted group goes.
    QString neighbourName;
    QIcon icon;
    bool centering = false;
    bool grouping = false;
    int index = -1;
    bool inserted = false;
};

enum VNLActionRecordKind
{
    arkAction = 0,
    arkWidget = 1,
    arkSeparator = 2,
    arkDropDownMenu = 3,
};

struct VNLActionRecord
{
    VNLActionRecordKind kind = arkAction;
    QString pageName;
    QString groupName;
    QString name;
    QString menuPath;
    // The container's QAction, the widget action or the separator action.
    QPointer<QAction> action;
    QPointer<QWidget> widget;
    int style = 0;
    int popupMode = 0;
    // 1 for an action; a combo button's change flags for a widget.
    int extra = 0;
    // The name to go before for an action; the text of a drop-down menu.
    QString text;
    int number = -1;
    bool separatorFlag = false;
    void* data = nullptr;
    bool option2 = true;
    bool clearTextWhenEmpty = true;
    QString defaultText;
    // inPopup for actions and separators; the option of a drop-down menu.
    bool flag = false;
};

struct VNLWidgetRecord
{
    QString pageName;
    QString groupName;
    QString actionName;
    QString userDataCode;
    QPointer<VNLAction> action;
    void* data = nullptr;
    int number = 0;
    bool isContainer = false;
};

struct VNLMenuActionRecord
{
    QString pageName;
    QString groupName;
    QString menuName;
    QString actionName;
    int number = 0;
    bool inserted = false;
};
