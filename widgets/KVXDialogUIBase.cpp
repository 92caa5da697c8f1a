/*
 * Sets up a frameless dialog from the fixed form and gives access to its title bar, content area
 * and form helper. Both constructors end in build(), which creates the widgets, then the helper
 * that talks to the title bar, then the window flags and the style, and later steps rely on
 * earlier ones. The separator line is in no layout, so it is put in place while painting.
 */
#include "KVXDialogUIBase.h"

#include "KVXFormHelper.h"
#include "KVXGUIDialogBase.h"
#include "KVXStyleHelper.h"
#include "KVXTitleBarBase.h"

#include <QFrame>
#include <QVBoxLayout>

KVXDialogUIBase::KVXDialogUIBase(QWidget* parent) : KVXDialogUIBase(true, parent) {}

KVXDialogUIBase::KVXDialogUIBase(bool shadow, QWidget* parent)
    : KVXDialog(shadow, parent), ui(new Ui::KVXGUIDialogBase)
{
    build();
}

KVXDialogUIBase::~KVXDialogUIBase()
{
    // The helper is a widget without a parent, so Qt would not delete it. The form's widgets are
    // children of the dialog and go with it; deleting ui frees just the struct of pointers.
    delete m_formHelper;
    m_formHelper = nullptr;
    delete ui;
}

void KVXDialogUIBase::build()
{
    ui->setupUi(this);
    m_formHelper = new KVXFormHelper(this);
    // Must come before setBigTitle, which does nothing while the helper has no title bar.
    m_formHelper->setTitleWidgetPtr(ui->wid_title);
    ui->wid_title->setTitleHeight(50);
    m_formHelper->setBigTitle(false);
    // The helper's constructor has already replaced the window flags, so the dialog's own flags
    // have to be set after it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The shadow needs a see-through window around the body. Without it, the form's 8-pixel
    // margins shrink to 1, just enough for the thin border.
    if (hasShadow())
        setAttribute(Qt::WA_TranslucentBackground);
    else
        ui->verticalLayout->setContentsMargins(1, 0, 1, 1);
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
}

QWidget* KVXDialogUIBase::widCenterContent()
{
    return ui->wid_content;
}
KVXTitleBarBase* KVXDialogUIBase::titleWidget()
{
    return ui->wid_title;
}
KVXFormHelper* KVXDialogUIBase::getFormHelperPtr()
{
    return m_formHelper;
}
void KVXDialogUIBase::setResize(bool resize)
{
    setSizeGripEnabled(resize);
}
void KVXDialogUIBase::setHorizontalLineVisible(bool visible)
{
    ui->line->setVisible(visible);
}

void KVXDialogUIBase::addWidContent(QWidget* widget)
{
    auto* layout = new QVBoxLayout;
    layout->addWidget(widget);
    widget->setParent(ui->wid_content);
    setWindowTitle(widget->windowTitle());
    layout->setContentsMargins(0, 0, 0, 0);
    // The content area must not have a layout yet, because QWidget::setLayout does not replace an
    // existing one.
    ui->wid_content->setLayout(layout);
}

void KVXDialogUIBase::placeLine()
{
    // The line is a child of the title bar, so it is placed in the bar's own coordinates, along the bar's
    // bottom edge (the skin draws its lower border there).
    KVXTitleBarBase* bar = ui->wid_title;
    const QRect wanted(0, bar->height() - ui->line->height(), bar->width(), ui->line->height());
    if (ui->line->geometry() != wanted) {
        ui->line->setFixedWidth(wanted.width());
        ui->line->move(wanted.topLeft());
    }
}

void KVXDialogUIBase::paintEvent(QPaintEvent* event)
{
    KVXDialog::paintEvent(event);
    placeLine();
}
