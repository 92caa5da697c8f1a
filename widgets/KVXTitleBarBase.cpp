/*
 * Acts as the title bar of the top-level window it sits in: it minimises, enlarges, restores,
 * closes and drags that window. getParentWidgetPtr finds the window anew for each action. The
 * button slots and the mouse events caught by eventFilter meet in showMax and showNormal, which
 * flip m_normal and swap the window's geometry. While m_normal is false, dragging is off. m_normal
 * records only what these two methods did; the window's own state is not consulted.
 */
#include "KVXTitleBarBase.h"

#include "KVXStyleHelper.h"
#include "KVXTitleBarForm.h"
#include "KVXWidgetsLog.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

KVXTitleBarBase::KVXTitleBarBase(QWidget* parent) : KVXWidget(parent), ui(new Ui::KVXTitleBarBase)
{
    ui->setupUi(this);
    initView();
    // These areas must be the same as in isDragArea, or a filtered area would not drag. The cast
    // gives the list's elements one common type, which the loop needs.
    for (QWidget* area : {static_cast<QWidget*>(ui->label_title), ui->widget_label_bottom,
                          ui->widget_title_center, ui->widget_sys_btn_bottom})
        area->installEventFilter(this);
}

KVXTitleBarBase::~KVXTitleBarBase()
{
    delete ui;
}

// Starts in the normal state with double click enabled; the icon stays hidden until setTitleIco or
// setTitleIcoVisible shows it.
void KVXTitleBarBase::initView()
{
    m_normal = true;
    m_doubleClickMax = true;
    ui->label_ico->hide();
    ui->btn_max->setProperty("btn_max", QStringLiteral("false"));
}

// Returns null when the bar is itself the top-level window. The callers test for that, so a bar
// standing alone does not minimise, close or drag itself.
QWidget* KVXTitleBarBase::getParentWidgetPtr()
{
    QWidget* top = window();
    return top == this ? nullptr : top;
}

QLabel* KVXTitleBarBase::titleLabel() const
{
    return ui->label_title;
}
QWidget* KVXTitleBarBase::titleArea() const
{
    return ui->widget_title;
}
QPushButton* KVXTitleBarBase::minimumButton() const
{
    return ui->btn_min;
}
QPushButton* KVXTitleBarBase::maximumButton() const
{
    return ui->btn_max;
}
QPushButton* KVXTitleBarBase::closeButton() const
{
    return ui->btn_close;
}

void KVXTitleBarBase::setTitleIco(const QString& path)
{
    ui->label_ico->show();
    ui->label_ico->setMaximumSize(16, 16);
    const QPixmap icon(path);
    if (icon.isNull())
        qCWarning(lcKvxWidgets) << "title icon not found:" << path;
    // A path that cannot be loaded gives a null pixmap, which leaves the label visible but empty.
    ui->label_ico->setPixmap(icon);
    ui->label_ico->setScaledContents(true);
    setWindowIcon(QIcon(path));
}

void KVXTitleBarBase::setTitleIcoVisible(bool visible)
{
    ui->label_ico->setVisible(visible);
}

void KVXTitleBarBase::setTitle(const QString& text)
{
    ui->label_title->setText(text);
    setWindowTitle(text);
}

void KVXTitleBarBase::setTitleFont(QFont font)
{
    ui->label_title->setFont(font);
}

void KVXTitleBarBase::setTitleHeight(int height)
{
    // Equal minimum and maximum fix the height, so the layout cannot change it.
    ui->widget_title->setMinimumHeight(height);
    ui->widget_title->setMaximumHeight(height);
}

void KVXTitleBarBase::setMinimumVisible(bool visible)
{
    ui->btn_min->setVisible(visible);
}
void KVXTitleBarBase::setMaximumVisible(bool visible)
{
    ui->btn_max->setVisible(visible);
}
void KVXTitleBarBase::setCloseVisible(bool visible)
{
    ui->btn_close->setVisible(visible);
}
void KVXTitleBarBase::setMinimumEnable(bool enable)
{
    ui->btn_min->setEnabled(enable);
}
void KVXTitleBarBase::setMaximumEnable(bool enable)
{
    ui->btn_max->setEnabled(enable);
}
void KVXTitleBarBase::setCloseEnable(bool enable)
{
    ui->btn_close->setEnabled(enable);
}
void KVXTitleBarBase::setResize(bool resize)
{
    // Governs only the double click on the title areas; the maximise button has its own visible
    // and enable switches.
    m_doubleClickMax = resize;
}
void KVXTitleBarBase::setTitlePosition(int left, int top)
{
    // Shifts the title text inside its label; the label itself does not move.
    ui->label_title->setContentsMargins(left, top, 0, 0);
}
void KVXTitleBarBase::setTitleBackground(const QString&) {}

void KVXTitleBarBase::on_btn_min_clicked()
{
    if (QWidget* top = getParentWidgetPtr())
        top->showMinimized();
}

void KVXTitleBarBase::on_btn_max_clicked()
{
    if (m_normal)
        showMax();
    else
        showNormal();
}

void KVXTitleBarBase::on_btn_close_clicked()
{
    // close() sends a close event, so the window can still refuse.
    if (QWidget* top = getParentWidgetPtr())
        top->close();
}

// The value is stored as text, like the initial one in initView, so a sheet can select the button
// by it.
void KVXTitleBarBase::setMaxProperty(bool maximised)
{
    ui->btn_max->setProperty("btn_max", maximised ? QStringLiteral("true") : QStringLiteral("false"));
    // Re-applying the skin makes the sheet look at the new property value.
    KVXStyleHelper* helper = KVXStyleHelper::getInstance();
    // Takes the skin name last loaded through the shared helper, reads its file again and sets the
    // sheet on this bar only.
    helper->setStyle(this, helper->currentStyle());
}

void KVXTitleBarBase::showMax()
{
    QWidget* top = getParentWidgetPtr();
    // A second call must stop here: it would save the enlarged geometry as the normal one, and
    // showNormal could not go back.
    if (!top || !m_normal)
        return;
    m_normalGeometry = top->geometry();
    // The available area leaves out space such as the task bar. Only the geometry changes; Qt's
    // own maximised state is not used.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        top->setGeometry(screen->availableGeometry());
    setMaxProperty(true);
    m_normal = false;
}

void KVXTitleBarBase::showNormal()
{
    QWidget* top = getParentWidgetPtr();
    if (!top || m_normal)
        return;
    // Goes back to the geometry showMax saved; the guard above ensures that one was saved before.
    top->setGeometry(m_normalGeometry);
    setMaxProperty(false);
    m_normal = true;
}

bool KVXTitleBarBase::isDragArea(QObject* watched) const
{
    return watched == ui->label_title || watched == ui->widget_label_bottom ||
           watched == ui->widget_title_center || watched == ui->widget_sys_btn_bottom;
}

bool KVXTitleBarBase::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* top = getParentWidgetPtr();
    // Without a host window the areas get no drag handling, and their events go on to the base
    // class.
    if (top && isDragArea(watched))
        return dragEvent(event, top);
    return KVXWidget::eventFilter(watched, event);
}

// Returning true consumes the event; false lets the watched widget handle it as well.
bool KVXTitleBarBase::dragEvent(QEvent* event, QWidget* window)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
        m_pressed = true;
        m_lastX = global.x();
        m_lastY = global.y();
        return true;
    }
    case QEvent::MouseMove: {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
        // An enlarged window stays where it is; the move is consumed without effect.
        if (m_pressed && isVisible() && m_normal) {
            // Moves by the step since the last event: from (200, 50) to (230, 60) the window
            // shifts by (30, 10). Storing the new point keeps the steps from adding up twice.
            window->move(window->pos() + QPoint(global.x() - m_lastX, global.y() - m_lastY));
            m_lastX = global.x();
            m_lastY = global.y();
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_normal)
            return false;
        m_lastX = m_lastY = 0;
        m_pressed = false;
        return true;
    case QEvent::MouseButtonDblClick:
        if (!m_doubleClickMax)
            return false;
        // Takes the same path as the maximise button, so a double click enlarges or restores
        // depending on m_normal.
        on_btn_max_clicked();
        return true;
    default:
        return false;
    }
}

// Replaces the base class's painting with nothing; the child widgets still paint themselves.
void KVXTitleBarBase::paintEvent(QPaintEvent*) {}
