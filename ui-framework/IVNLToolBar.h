/*
 * Records what a frame puts on the ribbon, addressed by page, group and, for entries in a menu,
 * menu path. Actions are given by name, while IVNLToolBarBuilder, which has many operations of the
 * same names, works on action objects. clear(), apply() and updateActionWidgets() take no address
 * and so concern the tool bar as a whole.
 */
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class IVNLDropDownMenu;
class QWidget;
class QWidgetAction;

// A frame's ribbon contributions, kept as records by action name so that they can be shown and withdrawn
// as a whole.
class __attribute__((visibility("default"))) IVNLToolBar
{
public:
    virtual ~IVNLToolBar() {}
    virtual void updateActionWidgets() = 0;
    // The name to look for is the second string; both have the same type, so the compiler does not
    // notice a swap.
    virtual int indexOfAction(const QString& unused, const QString& name) = 0;
    virtual void addPage(const QString& name, const QString& afterName) = 0;
    virtual void insertPage(const QString& name, int index) = 0;
    virtual bool removePage(const QString& name) = 0;
    virtual void addGroup(const QString& page, const QString& group, const QString& afterName,
                          const QIcon& icon, bool centering, bool grouping) = 0;
    virtual void addGroup(const QString& page, const QString& group, const QString& afterName, bool centering,
                          bool grouping) = 0;
    // int and bool convert into each other silently, so the order of the last three arguments
    // matters: passing true, 2, false gives index 1, centering true and grouping false.
    virtual void insertGroup(const QString& page, const QString& group, const QString& beforeName,
                             const QIcon& icon, int index, bool centering, bool grouping) = 0;
    virtual void insertGroup(const QString& page, const QString& group, const QString& beforeName, int index,
                             bool centering, bool grouping) = 0;
    virtual bool hasGroup(const QString& page, const QString& group) = 0;
    virtual bool removeGroup(const QString& page, const QString& group) = 0;
    // style and popupMode are neighbouring plain integers; swapped values still compile.
    virtual void addAction(const QString& page, const QString& group, const QString& actionName,
                           const QString& menuPath, int style, int popupMode, const QString& beforeName,
                           bool inPopup) = 0;
    // The name alone is not enough: page, group and menu path say which entry is meant.
    virtual void removeAction(const QString& page, const QString& group, const QString& actionName,
                              const QString& menuPath) = 0;
    virtual void clear() = 0;
    // The returned action stands for the widget on the ribbon; keep it if the widget must be
    // addressed later.
    virtual QWidgetAction* addWidget(const QString& page, const QString& group, QWidget* widget) = 0;
    // Here data comes before number, while addDropDownMenu() has number before data. A literal 0
    // fits both types, so a swap can go unnoticed.
    virtual void addAction2Widget(const QString& page, const QString& group, const QString& actionName,
                                  const QString& userDataCode, void* data, int number) = 0;
    virtual void addSeparator(const QString& page, const QString& group, const QString& menuPath,
                              bool separatorFlag, bool inPopup) = 0;
    virtual void addMenuSeparator(const QString& page, const QString& group, const QString& menuPath) = 0;
    // text and defaultText are separate strings with two flags between them, and a last flag
    // follows; check the position of each argument when calling.
    virtual IVNLDropDownMenu* addDropDownMenu(const QString& page, const QString& group, const QString& name,
                                              int style, int popupMode, const QString& text, int number,
                                              void* data, bool option2, bool clearTextWhenEmpty,
                                              const QString& defaultText, bool flag) = 0;
    virtual bool removeDropDownMenu(const QString& page, const QString& group, const QString& name) = 0;
    virtual bool addMenuAction(const QString& page, const QString& group, const QString& menuName,
                               const QString& actionName, int number) = 0;
    // Unlike addMenuAction(), it names no action: it gets only the menu's address and a number.
    virtual bool insertMenuAction(const QString& page, const QString& group, const QString& menuName,
                                  int number) = 0;
    virtual bool removeMenuAction(const QString& page, const QString& group, const QString& menuName,
                                  const QString& actionName) = 0;
    // The page to move comes first, the page that marks the target second.
    virtual void movePage(const QString& title, const QString& toTitle) = 0;
    virtual void moveGroup(const QString& pageTitle, const QString& groupTitle,
                           const QString& toGroupTitle) = 0;
    virtual void apply() = 0;
};

Q_DECLARE_INTERFACE(IVNLToolBar, "IVNLToolBar")
