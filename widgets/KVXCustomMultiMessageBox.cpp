/*
 * Builds a message box that switches between a folded size of 416 x 232 and an unfolded size of
 * 416 x 441. KVXMessageLayout supplies the frame and the top area; the caller's widget sits below
 * it, hidden at first. The details button flips m_detailsShown, and the corner grip follows that
 * state and every resize.
 */
#include "KVXCustomMultiMessageBox.h"

#include "KVXFormHelper.h"
#include "KVXMessageLayout.h"
#include "KVXPushButton.h"
#include "KVXUIResource.h"

#include <QLabel>
#include <QSizeGrip>
#include <QVBoxLayout>

namespace {
constexpr int kGripSize = 20;
}

KVXCustomMultiMessageBox::KVXCustomMultiMessageBox(const QString& title, const QString& text,
                                                   QWidget* detailWidget, bool focusOk, QWidget* parent,
                                                   bool resizable)
    : KVXDialogUIBase(true, parent), m_detailArea(detailWidget), m_focusOk(focusOk), m_resizable(resizable)
{
    QVBoxLayout* layout = KVXMessageLayout::setUpDetailsBox(this, title);

    m_topArea = new QWidget(widCenterContent());
    m_topArea->resize(414, 177);
    m_topArea->setFixedHeight(177);
    const KVXMessageLayout::DetailsTop top = KVXMessageLayout::buildDetailsTop(
        m_topArea, QStringLiteral("Arial"), tr("了解详情"), tr("确定"), m_focusOk);
    m_iconLabel = top.icon;
    m_textLabel = top.text;
    connect(top.details, &QPushButton::clicked, this, &KVXCustomMultiMessageBox::onBtnShowDetail);
    connect(top.ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(m_topArea, 1);

    // Without a detail widget the button still works, but only changes the size of the box.
    if (m_detailArea) {
        // The layout puts the widget into the box's widget tree, so it is destroyed with the box
        // and must be allocated with new.
        layout->addWidget(m_detailArea, 1);
        m_detailArea->resize(414, 195);
        m_detailArea->hide();
    }
    m_textLabel->setText(text);

    // Must exist before the box is first shown, because resizeEvent uses it without a null test.
    m_cornerGrip = new QSizeGrip(this);
    m_cornerGrip->setFixedSize(kGripSize, kGripSize);
    m_cornerGrip->hide();
    resize(416, 232);
}

// The window and the form helper each hold a title, so both are set.
void KVXCustomMultiMessageBox::setTitle(const QString& title)
{
    setWindowTitle(title);
    getFormHelperPtr()->setTitle(title);
}

void KVXCustomMultiMessageBox::setMsgText(const QString& text)
{
    m_textLabel->setText(text);
}
void KVXCustomMultiMessageBox::setIcon(const QString& path)
{
    KVXMessageLayout::showImage(m_iconLabel, path);
}

void KVXCustomMultiMessageBox::onBtnShowDetail()
{
    if (m_detailsShown) {
        if (m_detailArea)
            m_detailArea->hide();
        // A fixed size also drops the limits set while unfolded, so the folded box cannot be
        // resized.
        setFixedSize(416, 232);
        // Brings the top-left corner back to coordinates of at least 0: a box at x = -30 moves to
        // 0.
        move(qMax(0, x()), qMax(0, y()));
    } else {
        resize(416, 441);
        if (m_resizable) {
            // After a fold the box is still capped at 416 x 232, which also limits the resize
            // above. Raising the minimum is what makes it grow again; raising the maximum lets the
            // user enlarge it.
            setMinimumSize(416, 441);
            setMaximumSize(9999, 9999);
        } else {
            setFixedSize(416, 441);
        }
        if (m_detailArea)
            m_detailArea->show();
    }
    m_detailsShown = !m_detailsShown;
    // Reads the state just flipped above: the grip shows only while unfolded and resizable.
    m_cornerGrip->setVisible(m_detailsShown && m_resizable);
    placeCornerGrip();
}

// At 416 x 441 the grip lands at (396, 421). Raising it keeps the detail widget from covering it.
void KVXCustomMultiMessageBox::placeCornerGrip()
{
    m_cornerGrip->move(width() - kGripSize, height() - kGripSize);
    m_cornerGrip->raise();
}

void KVXCustomMultiMessageBox::resizeEvent(QResizeEvent* event)
{
    KVXDialogUIBase::resizeEvent(event);
    placeCornerGrip();
}

// Blocks until the box closes and returns the dialog result, QDialog::Accepted for the OK button.
// The box lives on the stack, so the detail widget is gone once this returns.
int KVXCustomMultiMessageBox::information(QWidget* parent, const QString& title, const QString& text,
                                          QWidget* detailWidget, bool focusOk, bool resizable)
{
    KVXCustomMultiMessageBox box(title, text, detailWidget, focusOk, parent, resizable);
    box.setIcon(KVXUIResource::getImageAbsPath() + QStringLiteral("msg_info.png"));
    return box.exec();
}
