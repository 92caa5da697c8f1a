#pragma once

#include "HarlLibExport.h"
#include "VNLModuleGroupFrame.h"
#include "results/HDCompareInfo.h"
#include "results/HDCompareRecord.h"

#include <QCheckBox>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRectF>

class CompareWidgetsBase;
class GDiffItemForm;
class GLayerForm;
class HDCompareLogWidget;
class ICadEdo;
class VNLAction;
class hxFrameDockArea;

// What the three compare frames (drawings, pictures, CAD databases) share: the panels docked around the
// compare workspace, the commands on the ribbon page "COMPARE" with their usage events, the exclusive tool
// modes, the show-file boxes, the status bar while the frame is active. A family makes its panels and its
// ribbon table and fills in what its views do.
class HARLLIB_EXPORT CompareFrameBase : public VNLModuleGroupFrame
{
    Q_OBJECT
public:
    // Tool modes of the views (bits, one at a time): pan, drawing a selection shape, aligning in the overlay.
    enum ToolMode : int
    {
        NoMode = 0,
        PanMode = 1,
        DragSelectMode = 2,
        AlignMode = 4
    };

    ~CompareFrameBase() override;

    hxFrameDockArea* dockArea() const { return m_dockArea; }
    GLayerForm* layerPanel() const { return m_layerPanel; }
    GDiffItemForm* differencePanel() const { return m_differencePanel; }
    HDCompareLogWidget* logWidget() const { return m_logWidget; }
    // The frame's command of this name ("acCompare", "acPan", ...), or null.
    VNLAction* frameAction(const QString& name) const;
    // The frame's commands in ribbon order.
    QList<VNLAction*> frameActions() const { return m_actions; }
    // The ribbon's show-file boxes, and the host tool bar's (null until the family made them).
    QCheckBox* showFile1Box() const { return m_showFile1; }
    QCheckBox* showFile2Box() const { return m_showFile2; }
    QCheckBox* toolBarShowFile1Box() const { return m_barShowFile1; }
    QCheckBox* toolBarShowFile2Box() const { return m_barShowFile2; }

    void registerFrameFactory() override;
    void initialize() override;
    void doActivate() override;
    void doDeactivate() override;
    IVNLFrameLayout* createFrameLayout() override;
    IVNLFrameNavigator* createFrameNavigator() override;
    IVNLToolBar* createToolBar() override;
    bool getFreeOnChange() override;
    // The offset commands and the show-file boxes act on the overlay: enabled only while it is shown.
    void updateActions() override;
    void refreshActions() override;

public slots:
    void onCompare();
    virtual void onLayer();
    virtual void onDifference();
    virtual void onProperties();
    void onParameters();
    virtual void onFullScreen() = 0;
    void onSideBySide();
    void onOverlayView();
    void onAlign();
    void onPan();
    void onDragSelect();
    void onAbout();
    virtual void onLogin();
    void onRefreshMouse(double x, double y);
    virtual void onLayerVisibleChanged();
    virtual void onZoomToEdo(ICadEdo* edo, QRectF& abox);
    virtual void onDiffItemCheckedChanged(QList<ICadEdo*> edos);
    virtual void onDiffItemHighlightChanged(bool high);
    void applyButtonClicked(bool checked);
    void applyButtonClicked();
    void slotLoginFinished();

protected:
    using Slot = void (CompareFrameBase::*)();
    // One entry of the ribbon table. A row without a name stands for the two show-file boxes; a row
    // without a slot is made but not shown.
    struct ActionRow
    {
        const char* group;
        const char* name;
        const char* caption;
        const char* icon;
        int buttonStyle;
        Slot slot;
        VNLAction* CompareFrameBase::*field;
        bool checkable;
        bool checked;
    };
    static constexpr const char* ShowFileBoxes = nullptr;
    // A family's own slot as a ribbon table's slot.
    template <typename Family> static Slot familySlot(void (Family::*slot)())
    {
        return static_cast<Slot>(slot);
    }

    // Where the first visible docks start; the workspace is always shown, and every panel but the
    // difference list always shows its title bar.
    struct DockStart
    {
        bool differences;
        bool layers;
        bool properties;
        bool parameters;
        bool differenceTitle;
    };

    CompareFrameBase();

    // Takes the family's panels and wires the signals every frame hears; the frame is their parent.
    void adoptPanels(GLayerForm* layers, GDiffItemForm* differences, QWidget* properties, QWidget* parameters,
                     CompareWidgetsBase* workspace, HDCompareLogWidget* log);
    void makeActions(const QList<ActionRow>& rows);
    // A check box for the host's tool bar showing file 1 or 2, in step with the ribbon's; it replaces the
    // one made before.
    QCheckBox* makeToolBarShowFileBox(int file, QWidget* parent);
    // A show-file box of file 1 or 2 changed: its twin takes the state, the overlay the two states.
    void showFileChanged(int file, int state);
    void updateButtonState(int mode);
    void sendEvent(const QString& category, const QString& action);
    // The context menu with the Compare command, run at the point given.
    void showCompareMenu(const QPoint& globalPos);
    static bool isChecked(VNLAction* action);
    static void applySkin(QWidget* widget);

    // What a family fills in.
    virtual void createGroupFile() = 0;
    virtual DockStart dockStart() const = 0;
    virtual void applyToolMode(bool pan, bool dragSelect, bool align) = 0;
    virtual void applyShowFiles(bool file1, bool file2) = 0;
    // Reads the parameters for the comparison about to start and adds the usage labels it reports.
    virtual void prepareCompare(QMap<QString, QString>& labels);
    // Puts the dock area in the frame; by default into the framework's frame layout.
    virtual void placeDockArea(hxFrameDockArea* area);
    // The status-bar field shown while the frame is active.
    virtual int legendField() const;

    VNLAction* m_compareAction = nullptr;
    VNLAction* m_layerAction = nullptr;
    VNLAction* m_differenceAction = nullptr;
    // No frame makes a properties command; the slot reads it all the same.
    VNLAction* m_propertiesAction = nullptr;
    VNLAction* m_parametersAction = nullptr;
    VNLAction* m_fullScreenAction = nullptr;
    VNLAction* m_sideBySideAction = nullptr;
    VNLAction* m_overlayAction = nullptr;
    VNLAction* m_alignAction = nullptr;
    VNLAction* m_alignUpAction = nullptr;
    VNLAction* m_alignDownAction = nullptr;
    VNLAction* m_alignLeftAction = nullptr;
    VNLAction* m_alignRightAction = nullptr;
    VNLAction* m_panAction = nullptr;
    VNLAction* m_dragSelectAction = nullptr;

private:
    void makeShowFileBoxes(const QString& group);
    void runCompare(const QString& action);
    // Shows or hides the overlay with its toggle and the commands that need it.
    void showOverlay(bool shown);
    void showDock(QWidget* panel, VNLAction* toggle, const QString& eventAction);
    // The compare list is shared by the frames of all windows and tabs: the frame that goes keeps the entry
    // the list shows for it, and the frame that comes has the list show its own again (or none).
    void keepEntryOfTheList();
    void showEntryInTheList();
    // A dock closed by its own button: its command is released, so that one click shows it again.
    void onDockClosed(const QString& title);

    QList<VNLAction*> m_actions;
    QCheckBox* m_showFile1 = nullptr;
    QCheckBox* m_showFile2 = nullptr;
    // The tool bar's boxes go with the bar that holds them.
    QPointer<QCheckBox> m_barShowFile1;
    QPointer<QCheckBox> m_barShowFile2;
    hxFrameDockArea* m_dockArea = nullptr;
    GLayerForm* m_layerPanel = nullptr;
    GDiffItemForm* m_differencePanel = nullptr;
    QWidget* m_propertyPanel = nullptr;
    QWidget* m_parameterPanel = nullptr;
    CompareWidgetsBase* m_workspace = nullptr;
    HDCompareLogWidget* m_logWidget = nullptr;
    // The list's entry of this frame's pair while another frame is active: a run, else a record.
    HDCompareRecord m_listRecord;
    HDCompareInfo m_listRun;
};
