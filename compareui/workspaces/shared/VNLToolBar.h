#pragma once

#include "HarlLibExport.h"

#include "IVNLToolBar.h"
#include "IVNLToolBarWidget.h"

#include <QPointer>
#include <QToolBar>

class QAction;

class VNLActionContainer;
class VNLFrame;

// A plain tool bar for a frame's actions: the frame tool bar of a compare frame that has no ribbon (the frame
// layouts put its widget on top of the frame), or the one a tree navigator places above its tree. Actions
// and separators go onto a QToolBar or into menus along "|"-separated paths; ribbon pages and groups mean
// nothing here and are ignored.
class HARLLIB_EXPORT VNLToolBar : public IVNLToolBar, public IVNLToolBarWidget
{
public:
    VNLToolBar(VNLActionContainer* container, QWidget* parent);
    ~VNLToolBar() override;

    QToolBar* toolBar() const { return m_toolBar; }
    QToolBar* toolBarWidget() override { return m_toolBar; }

    // The tool bar a compare frame makes in createToolBar: its part of the shared ribbon when the frame's
    // UI service has a ribbon builder, else a VNLToolBar of its own on the frame, so that a frame shown
    // without a ribbon still offers its commands. Null for a frame without an action container.
    static IVNLToolBar* createFrameToolBar(VNLFrame* frame);

    void updateActionWidgets() override;
    int indexOfAction(const QString& unused, const QString& name) override;
    void addPage(const QString& name, const QString& afterName) override;
    void insertPage(const QString& name, int index) override;
    bool removePage(const QString& name) override;
    void addGroup(const QString& page, const QString& group, const QString& afterName, const QIcon& icon,
                  bool centering, bool grouping) override;
    void addGroup(const QString& page, const QString& group, const QString& afterName, bool centering,
                  bool grouping) override;
    void insertGroup(const QString& page, const QString& group, const QString& beforeName, const QIcon& icon,
                     int index, bool centering, bool grouping) override;
    void insertGroup(const QString& page, const QString& group, const QString& beforeName, int index,
                     bool centering, bool grouping) override;
    bool hasGroup(const QString& page, const QString& group) override;
    bool removeGroup(const QString& page, const QString& group) override;
    // Inserts the container's action before the entry whose text is beforeName (ignoring case), at the
    // end when there is none; style and popupMode go to the tool button that shows it.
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

private:
    QAction* containerAction(const QString& name) const;

    VNLActionContainer* m_container;
    QPointer<QToolBar> m_toolBar;
};
