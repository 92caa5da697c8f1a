/*
 * Reports to the parent that this widget became active, and answers the edit-command queries with
 * defaults that refuse copy, paste and cut. Focus, either its own or that of a watched object,
 * ends in sigActived. Subclasses override the queries together with the matching actions.
 */
#include "KVXBaseWidget.h"

#include <QEvent>
#include <QFocusEvent>

KVXBaseWidget::KVXBaseWidget(QWidget* parent) : QWidget(parent)
{
    connectToParent(parent);
}

KVXBaseWidget::KVXBaseWidget(const KVXBaseWidget&) : QWidget(nullptr) {}

KVXBaseWidget::~KVXBaseWidget() = default;

void KVXBaseWidget::connectToParent(QWidget* parent)
{
    // Only a parent that follows the active frame gets told; any other parent is left alone quietly.
    if (!parent)
        return;
    // indexOfMethod matches only normalized signatures and gives -1 for an unknown method; testing
    // first avoids Qt's warning from a failed string-based connect.
    const QByteArray slot = QMetaObject::normalizedSignature("onActiveFrameChanged(QWidget*)");
    if (parent->metaObject()->indexOfMethod(slot.constData()) < 0)
        return;
    connect(this, SIGNAL(sigActived(QWidget*)), parent, SLOT(onActiveFrameChanged(QWidget*)));
}

bool KVXBaseWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus gained by mouse counts here; the event still goes on to its receiver.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
        emit sigActived(this);
    return QWidget::eventFilter(watched, event);
}

void KVXBaseWidget::focusInEvent(QFocusEvent*)
{
    emit sigActived(this);
}

bool KVXBaseWidget::canCopy()
{
    return false;
}
bool KVXBaseWidget::canPaste()
{
    return false;
}
bool KVXBaseWidget::canCut()
{
    return false;
}
void KVXBaseWidget::doCopy() {}
void KVXBaseWidget::doPaste() {}
void KVXBaseWidget::doCut() {}
bool KVXBaseWidget::QueryEnable()
{
    return true;
}
bool KVXBaseWidget::QueryVisible()
{
    return true;
}
