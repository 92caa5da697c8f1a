#include "workspaces/caddb/TCADDifferFrame.h"

#include "ContravaRibbonStatusBar.h"
#include "IVNLFrameLayout.h"
#include "KVXCollector.h"
#include "KVXDockableWidget.h"
#include "KVXStyleHelper.h"
#include "KVXUtilityAboutFrame.h"
#include "KVXUtilityApp.h"
#include "VNLAction.h"
#include "VNLActionContainer.h"
#include "hxBizEngine.h"
#include "hxFrameDockArea.h"
#include "model/ICadEdo.h"
#include "workspaces/caddb/TCADCombineViewWidget.h"
#include "workspaces/caddb/TCADCompareParameterWidget.h"
#include "workspaces/caddb/TCADCompareWidgets.h"
#include "workspaces/caddb/TCADFileViewWidget.h"
#include "workspaces/caddb/TCADPropertyWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GLayerForm.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDFrameIcons.h"
#include "workspaces/shared/VNLToolBar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QVBoxLayout>

namespace {

const QString kPage = QStringLiteral("COMPARE");
constexpr int kButtonStyle = Qt::ToolButtonTextUnderIcon;

} // namespace

// One command of the ribbon: where it goes, what it shows and what it calls.
struct TCADDifferFrame::ActionRow
{
    const char* group;
    const char* name;
    const char* caption;
    const char* icon;
    void (TCADDifferFrame::*slot)();
    bool checkable;
    bool checked;
    VNLAction* TCADDifferFrame::*field;
};

TCADDifferFrame::TCADDifferFrame()
{
    m_layers = new GLayerForm(this);
    m_differences = new GDiffItemForm(this);
    m_properties = new TCADPropertyWidget(this);
    m_logWidget = IKVXSingleton<HDCompareLogTreeNavigator>::getInstance()->getLogWidget();
    m_parameters = new TCADCompareParameterWidget(this);
    m_workspace =
        new TCADCompareWidgets(m_logWidget, m_parameters, m_properties, m_differences, m_layers, this);

    connect(m_layers, &GLayerForm::layerChanged, this, &TCADDifferFrame::onLayerVisibleChanged);
    connect(m_differences, &GDiffItemForm::zoomToEdoBox, this, &TCADDifferFrame::onZoomToEdo);
    connect(m_differences, &GDiffItemForm::checkedChanged, this, &TCADDifferFrame::onDiffItemCheckedChanged);
    connect(m_differences, &GDiffItemForm::highlightChanged, this,
            &TCADDifferFrame::onDiffItemHighlightChanged);
    connect(m_parameters, &TCADCompareParameterWidget::applyButtonClicked, this,
            qOverload<bool>(&TCADDifferFrame::applyButtonClicked));
    // Only the program's application object has an engine to hear logins from.
    if (auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance()))
        if (hxBizEngine* engine = app->getBizEngine())
            connect(engine, &hxBizEngine::sigLoginFinished, this, &TCADDifferFrame::slotLoginFinished,
                    Qt::UniqueConnection);

    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
    KVXCollector::getInstance()->sendScreenView(QStringLiteral("Main"));
}

TCADDifferFrame::~TCADDifferFrame() = default;

void TCADDifferFrame::registerFrameFactory() {}

IVNLFrameLayout* TCADDifferFrame::createFrameLayout()
{
    return nullptr;
}

IVNLFrameNavigator* TCADDifferFrame::createFrameNavigator()
{
    return nullptr;
}

IVNLToolBar* TCADDifferFrame::createToolBar()
{
    // Without a ribbon (a frame made outside a document window) the commands go on a tool bar on top.
    return VNLToolBar::createFrameToolBar(this);
}

bool TCADDifferFrame::getFreeOnChange()
{
    return false;
}

void TCADDifferFrame::updateActions() {}

void TCADDifferFrame::initialize()
{
    createGroupFile();
    m_dockArea = new hxFrameDockArea(this);
    const QList<QPair<QWidget*, hxFrameDock::dockType>> panels = {{m_differences, hxFrameDock::Right},
                                                                  {m_layers, hxFrameDock::Right},
                                                                  {m_properties, hxFrameDock::Right},
                                                                  {m_parameters, hxFrameDock::Right},
                                                                  {m_workspace, hxFrameDock::CentralTop}};
    for (const auto& panel : panels)
        m_dockArea->registerDockWidget(panel.first->windowTitle(),
                                       m_dockArea->createDockableWidget(panel.first, m_dockArea),
                                       panel.second, false);
    m_dockArea->applyDockLayout();
    if (IVNLFrameLayout* layout = getFrameLayout())
        layout->addWidget(m_dockArea);

    const QList<QPair<QWidget*, bool>> shown = {{m_differences, true},
                                                {m_layers, false},
                                                {m_properties, false},
                                                {m_workspace, true},
                                                {m_parameters, true}};
    for (const auto& panel : shown)
        m_dockArea->setDockWidgetVisible(panel.first->windowTitle(), panel.second, false);
    for (QWidget* panel : {static_cast<QWidget*>(m_differences), static_cast<QWidget*>(m_layers),
                           static_cast<QWidget*>(m_properties), static_cast<QWidget*>(m_parameters)})
        m_dockArea->setDockWidgetTitleVisible(panel->windowTitle(), true);
}

void TCADDifferFrame::createGroupFile()
{
    static const ActionRow rows[] = {
        {"Tool", "acCompare", "Compare", "compare.png", &TCADDifferFrame::onCompare, false, false,
         &TCADDifferFrame::m_compare},
        {"Tool", "acDragSelect", "Select", "drag-select.png", &TCADDifferFrame::onDragSelect, true, false,
         &TCADDifferFrame::m_dragSelect},
        {"Tool", "acPan", "Pan", "pan.png", &TCADDifferFrame::onPan, true, true, &TCADDifferFrame::m_pan},
        {"Tool", "acAlign", "Coincide", "align.png", &TCADDifferFrame::onAlign, true, false,
         &TCADDifferFrame::m_align},
        {"Tool", "acFullScreen", "AutoFit", "fullscreen.png", &TCADDifferFrame::onFullScreen, false, false,
         &TCADDifferFrame::m_fullScreen},
        {"View", "acSideBySide", "2-Up", "side-by-side-view.png", &TCADDifferFrame::onSideBySide, true, true,
         &TCADDifferFrame::m_sideBySide},
        {"View", "acOverlayView", "Overlay", "overlay-view.png", &TCADDifferFrame::onOverlayView, true, true,
         &TCADDifferFrame::m_overlay},
        {"View", "acNone", "None", nullptr, nullptr, false, false, nullptr},
        {"Setting", "acLayer", "Layer", "layer.png", &TCADDifferFrame::onLayer, true, false,
         &TCADDifferFrame::m_layer},
        {"Setting", "acDifference", "Difference", "list.png", &TCADDifferFrame::onDifference, true, true,
         &TCADDifferFrame::m_difference},
        {"Setting", "acParameters", "Parameters", "parameters.png", &TCADDifferFrame::onParameters, true,
         true, &TCADDifferFrame::m_parametersAction},
    };
    for (const ActionRow& row : rows) {
        // The two show-file boxes stand in the group "View" after the overlay command.
        if (qstrcmp(row.name, "acNone") == 0)
            addShowFileBoxes();
        VNLAction* action = makeAction(row);
        if (row.field)
            this->*row.field = action;
    }
}

VNLAction* TCADDifferFrame::makeAction(const ActionRow& row)
{
    VNLAction* action =
        addAction(QString::fromLatin1(row.name), QString::fromLatin1(row.caption), QString(), QString());
    if (row.slot) {
        const auto slot = row.slot;
        connect(action, qOverload<bool>(&VNLAction::triggered), this,
                [this, slot](bool) { (this->*slot)(); });
    }
    if (row.checkable) {
        action->setCheckable(true);
        action->setChecked(row.checked);
    }
    if (!row.slot && action->qAction())
        action->qAction()->setVisible(false);
    if (IVNLToolBar* toolBar = getToolBar())
        toolBar->addAction(kPage, QString::fromLatin1(row.group), action->getName(), QString(), kButtonStyle,
                           0, QString(), false);
    if (row.icon)
        action->setIcon(HDFrameIcons::icon(QString::fromLatin1(row.icon)));
    return action;
}

void TCADDifferFrame::addShowFileBoxes()
{
    auto* boxes = new QWidget(this);
    auto* column = new QVBoxLayout(boxes);
    m_showFile1 = new QCheckBox(QStringLiteral("Show File 1"), boxes);
    m_showFile2 = new QCheckBox(QStringLiteral("Show File 2"), boxes);
    for (QCheckBox* box : {m_showFile1, m_showFile2}) {
        box->setChecked(true);
        connect(box, &QCheckBox::stateChanged, this, &TCADDifferFrame::onShowFileStateChanged);
        column->addWidget(box);
    }
    KVXStyleHelper::getInstance()->setStyle(boxes, QStringLiteral("default"));
    if (IVNLToolBar* toolBar = getToolBar())
        toolBar->addWidget(kPage, QStringLiteral("View"), boxes);
    else
        boxes->hide();
}

QList<VNLAction*> TCADDifferFrame::frameActions() const
{
    QList<VNLAction*> out;
    for (VNLAction* action : {m_compare, m_dragSelect, m_pan, m_align, m_fullScreen, m_sideBySide, m_overlay,
                              m_layer, m_difference, m_parametersAction})
        if (action)
            out.append(action);
    return out;
}

VNLAction* TCADDifferFrame::frameAction(const QString& name) const
{
    for (VNLAction* action : frameActions())
        if (action->getName() == name)
            return action;
    return nullptr;
}

void TCADDifferFrame::doActivate()
{
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->setStatusVisible(ContravaRibbonStatusBar::CompareLegendField, true);
    VNLModuleGroupFrame::doActivate();
}

void TCADDifferFrame::doDeactivate()
{
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->setStatusVisible(ContravaRibbonStatusBar::CompareLegendField, false);
    VNLModuleGroupFrame::doDeactivate();
}

void TCADDifferFrame::report(const QString& category, const QString& action)
{
    KVXCollector::getInstance()->sendEvent(category, action, QMap<QString, QString>(), -1);
}

QString TCADDifferFrame::compareTypeLabel() const
{
    QStringList names;
    if (m_parameters->colorBox()->isChecked())
        names << QStringLiteral("Color");
    if (m_parameters->lineTypeBox()->isChecked())
        names << QStringLiteral("Linetype");
    if (m_parameters->layerBox()->isChecked())
        names << QStringLiteral("Layer");
    return names.join(QLatin1Char(','));
}

void TCADDifferFrame::startCompare(const QString& action)
{
    m_parameters->updateOptions();
    QMap<QString, QString> labels;
    labels.insert(QStringLiteral("CompareType"), compareTypeLabel());
    KVXCollector::getInstance()->sendEvent(QStringLiteral("Tool"), action, labels, -1);
    m_workspace->compare(true);
}

void TCADDifferFrame::onCompare()
{
    startCompare(QStringLiteral("Compare"));
}

void TCADDifferFrame::applyButtonClicked(bool)
{
    startCompare(QStringLiteral("Apply"));
}

void TCADDifferFrame::applyButtonClicked()
{
    applyButtonClicked(false);
}

void TCADDifferFrame::showPanel(const QString& actionName, QWidget* panel, const QString& usageAction)
{
    VNLAction* action = frameAction(actionName);
    if (m_dockArea && action)
        m_dockArea->setDockWidgetVisible(panel->windowTitle(), action->isChecked(), false);
    report(QStringLiteral("Option"), usageAction);
}

void TCADDifferFrame::onLayer()
{
    showPanel(QStringLiteral("acLayer"), m_layers, QStringLiteral("Layer"));
}

void TCADDifferFrame::onDifference()
{
    showPanel(QStringLiteral("acDifference"), m_differences, QStringLiteral("Difference"));
}

void TCADDifferFrame::onProperties()
{
    // This frame makes no properties action: nothing calls this.
    if (m_dockArea && m_propertiesAction)
        m_dockArea->setDockWidgetVisible(m_properties->windowTitle(), m_propertiesAction->isChecked(), false);
    report(QStringLiteral("Option"), QStringLiteral("Properties"));
}

void TCADDifferFrame::onParameters()
{
    showPanel(QStringLiteral("acParameters"), m_parameters, QStringLiteral("Parameters"));
}

void TCADDifferFrame::onFullScreen()
{
    // The other views follow the camera of the one zoomed.
    if (m_workspace->getView1()->hasOpend())
        m_workspace->getView1()->viewer()->zoomAll();
    else if (m_workspace->getView2()->hasOpend())
        m_workspace->getView2()->viewer()->zoomAll();
}

void TCADDifferFrame::onSideBySide()
{
    m_workspace->setSideBySideVisible(m_sideBySide->isChecked());
    report(QStringLiteral("Tool"), QStringLiteral("2-UP"));
}

void TCADDifferFrame::onOverlayView()
{
    m_workspace->setOverlayVisible(m_overlay->isChecked());
    report(QStringLiteral("Tool"), QStringLiteral("Overlay"));
}

void TCADDifferFrame::onShowFileStateChanged(int)
{
    int mask = 0;
    if (m_showFile1->isChecked())
        mask |= TCADCombineViewWidget::Model1Visible;
    if (m_showFile2->isChecked())
        mask |= TCADCombineViewWidget::Model2Visible;
    m_workspace->getView3()->setModelVisible(mask);
    m_workspace->getView3()->redraw();
}

void TCADDifferFrame::onPan()
{
    updateButtonState(m_pan->isChecked() ? PanMode : 0);
}

void TCADDifferFrame::onDragSelect()
{
    report(QStringLiteral("Tool"), QStringLiteral("Drag-Select"));
    updateButtonState(m_dragSelect->isChecked() ? DragSelectMode : PanMode);
}

void TCADDifferFrame::onAlign()
{
    report(QStringLiteral("Tool"), QStringLiteral("Coincide"));
    updateButtonState(m_align->isChecked() ? AlignMode : PanMode);
}

void TCADDifferFrame::updateButtonState(int mode)
{
    const bool pan = mode & PanMode;
    m_pan->setChecked(pan);
    m_workspace->getView1()->viewer()->setPanEnable(pan);
    m_workspace->getView2()->viewer()->setPanEnable(pan);
    m_workspace->getView3()->setPanEnable(pan);
    m_dragSelect->setChecked(mode & DragSelectMode);
    m_align->setChecked(mode & AlignMode);
}

void TCADDifferFrame::onAbout()
{
    KVXUtilityAboutFrame about(this);
    about.exec();
}

void TCADDifferFrame::onRefreshMouse(double x, double y)
{
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->updateStatusText(ContravaRibbonStatusBar::TextField,
                              QStringLiteral("    X:%1, Y:%2").arg(x, 0, 'f', 2).arg(y, 0, 'f', 2));
}

void TCADDifferFrame::slotLoginFinished()
{
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->updateStatusText();
}

void TCADDifferFrame::onLayerVisibleChanged()
{
    // The views of this path keep no layer models; the overlay is drawn again.
    m_workspace->getView3()->redraw();
}

void TCADDifferFrame::onZoomToEdo(ICadEdo* edo, QRectF&)
{
    // The views have no scene to zoom: the entity is shown in the property panel.
    if (m_workspace->getView1()->hasOpend() && m_workspace->getView2()->hasOpend())
        m_properties->setCurrent(edo);
}

void TCADDifferFrame::onDiffItemCheckedChanged(QList<ICadEdo*> edos)
{
    if (m_workspace->getView1()->hasOpend() && m_workspace->getView2()->hasOpend() && !edos.isEmpty())
        m_workspace->checkedChanged(edos);
}

void TCADDifferFrame::onDiffItemHighlightChanged(bool)
{
    m_workspace->getView3()->redraw();
}

void TCADDifferFrame::onNew() {}

void TCADDifferFrame::onImport() {}

void TCADDifferFrame::onExport() {}

void TCADDifferFrame::onLogin() {}
