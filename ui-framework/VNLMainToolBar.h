/*
 * Keeps the contents of a frame's tool bar as records in separate lists, apart from the builder
 * that displays them, so that the same contents can leave the ribbon and come back. Callers name
 * pages, groups, actions and menus by string, and the action container turns action names into
 * QAction objects. The add, insert, move and remove calls work on single entries, while showItems
 * and hideItems work on the whole set of records.
 */
#pragma once

#include "IVNLToolBar.h"
#include "VNLToolBarRecords.h"

#include <QList>

#include <functional>

class IVNLToolBarBuilder;
class QObject;
class VNLActionContainer;

// A frame's tool bar on the shared ribbon. It records every page, group, action, widget, separator and
// drop-down menu the frame asks for and puts it on the ribbon through the builder; hideItems takes it all
// off when the frame is deactivated and showItems puts it back from the records.
class VNLMainToolBar : public IVNLToolBar
{
public:
    VNLMainToolBar(VNLActionContainer* container, IVNLToolBarBuilder* builder);
    ~VNLMainToolBar() override;
    // A copy would hold the same raw record pointers, so two tool bars would work on one set of
    // records.
    VNLMainToolBar(const VNLMainToolBar&) = delete;
    VNLMainToolBar& operator=(const VNLMainToolBar&) = delete;

    void updateActionWidgets() override;
    int indexOfAction(const QString& unused, const QString& name) override;
    void addPage(const QString& name, const QString& afterName) override;
    void insertPage(const QString& name, int index) override;
    bool removePage(const QString& name) override;
    // The two overloads differ by the icon alone, so the argument count selects one: six with an
    // icon, five without.
    void addGroup(const QString& page, const QString& group, const QString& afterName, const QIcon& icon,
                  bool centering, bool grouping) override;
    void addGroup(const QString& page, const QString& group, const QString& afterName, bool centering,
                  bool grouping) override;
    // Here the count is seven with an icon and six without. The int index and the bools convert to
    // each other silently, so the compiler accepts them in the wrong order.
    void insertGroup(const QString& page, const QString& group, const QString& beforeName, const QIcon& icon,
                     int index, bool centering, bool grouping) override;
    void insertGroup(const QString& page, const QString& group, const QString& beforeName, int index,
                     bool centering, bool grouping) override;
    bool hasGroup(const QString& page, const QString& group) override;
    bool removeGroup(const QString& page, const QString& group) override;
    // style and popupMode are adjacent plain ints, here and in addDropDownMenu, so swapped
    // arguments still compile.
    void addAction(const QString& page, const QString& group, const QString& actionName,
                   const QString& menuPath, int style, int popupMode, const QString& beforeName,
                   bool inPopup) override;
    void removeAction(const QString& page, const QString& group, const QString& actionName,
                      const QString& menuPath) override;
    void clear() override;
    QWidgetAction* addWidget(const QString& page, const QString& group, QWidget* widget) override;
    void addAction2Widget(const QString& page, const QString& group, const QString& actionName,
                          const QString& userDataCode, void* data, int number) override;
    void addSeparator(const QString& page, const QString& group, const QString& menuPath, bool separatorFlag,
                      bool inPopup) override;
    void addMenuSeparator(const QString& page, const QString& group, const QString& menuPath) override;
    IVNLDropDownMenu* addDropDownMenu(const QString& page, const QString& group, const QString& name,
                                      int style, int popupMode, const QString& text, int number, void* data,
                                      bool option2, bool clearTextWhenEmpty, const QString& defaultText,
                                      bool flag) override;
    bool removeDropDownMenu(const QString& page, const QString& group, const QString& name) override;
    bool addMenuAction(const QString& page, const QString& group, const QString& menuName,
                       const QString& actionName, int number) override;
    bool insertMenuAction(const QString& page, const QString& group, const QString& menuName,
                          int number) override;
    bool removeMenuAction(const QString& page, const QString& group, const QString& menuName,
                          const QString& actionName) override;
    void movePage(const QString& title, const QString& toTitle) override;
    void moveGroup(const QString& pageTitle, const QString& groupTitle, const QString& toGroupTitle) override;
    void apply() override;

    // Virtual so that a subclass can supply its own names; a call made while this class's
    // constructor or destructor runs still reaches this version.
    virtual QString translatePageName(const QString& name);
    virtual QString translateText(const QString& context, const QString& text);

    // Puts every record on the builder (on activation).
    void showItems();
    // Takes everything off the builder and keeps the records (on deactivation).
    void hideItems(bool unused = true);

    // Gives the live list, not a snapshot: adding or removing records can invalidate iterators
    // into it. The list is const but the records are not, so a caller can change a record in
    // place.
    const QList<VNLActionRecord*>& actionRecords() const { return m_actions; }

private:
    QAction* containerQAction(const QString& name) const;
    // Takes the record as non-const, unlike putWidgetRecord, so this call is able to write to it.
    IVNLDropDownMenu* putAction(VNLActionRecord* record);
    void putWidgetRecord(const VNLWidgetRecord* record);
    void forgetGroupRecords(const QString& page, const QString& group);
    // Record cannot be deduced when a lambda is passed as matches, because a lambda is not itself
    // a std::function. Such a call must name the type, as in forgetLast<VNLGroupRecord>.
    template <typename Record>
    void forgetLast(QList<Record*>& records, const std::function<bool(const Record*)>& matches);

    // Plain pointers do not turn null when their objects die, so the container and the builder
    // must outlive their last use here.
    VNLActionContainer* m_container = nullptr;
    IVNLToolBarBuilder* m_builder = nullptr;
    // Each list keeps the order within its own kind; position in the lists says nothing about how
    // an action and a widget follow each other.
    QList<VNLActionRecord*> m_actions;
    QList<VNLWidgetRecord*> m_widgets;
    QList<VNLGroupRecord*> m_groups;
    QList<VNLPageRecord*> m_pages;
    QObject* m_actionParent = nullptr;
    QList<VNLMenuActionRecord*> m_menuActions;
};
