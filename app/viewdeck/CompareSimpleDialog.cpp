#include "CompareSimpleDialog.h"

#include "KVXAppInfo.h"
#include "KVXFormHelper.h"
#include "KVXPushButton.h"
#include "KVXTitleBarBase.h"
#include "ViewerModuleGroupFrame.h"
#include "model/GUtilFunc.h"
#include "viewers/PictureRegistry.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/picture/ImageFileViewWidget.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

CompareSimpleDialog::CompareSimpleDialog(const QString& file, bool isDwg, QWidget* parent)
    : KVXDialogUIBase(parent), m_isDwg(isDwg), m_currentFile(file)
{
    if (KVXFormHelper* helper = getFormHelperPtr()) {
        helper->setTitle(QString());
        helper->setBigTitle(false);
        helper->setResize(false);
        helper->setCloseVisible(true);
        helper->setMaximumVisible(false);
        helper->setMinimumVisible(false);
        helper->hide();
    }
    // The dialog draws its own header with a close button; the frame's title row would be a second one.
    if (QWidget* bar = titleWidget())
        bar->hide();
    setWindowFlags(windowFlags() | Qt::Dialog);
    setFixedSize(800, 600);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(24, 0, 0, 0);
    header->setSpacing(0);
    auto* title = new QLabel(tr("Compare"));
    title->setStyleSheet(QStringLiteral("font:14px Arial; background-color:rgba(0, 0, 0, 0)"));
    title->setAlignment(Qt::AlignCenter);
    header->addWidget(title, 1);
    auto* close = new KVXPushButton(nullptr, KVXPushButtonImage);
    const QString images = KVXAppInfo::getInstance()->appInfoData(ImagesPath);
    auto icon = [&images](const char* name) {
        return ViewerModuleGroupFrame::imageFile(images,
                                                 QStringLiteral("generalIcon/") + QLatin1String(name));
    };
    close->setButtonIcon(icon("btn_close.png"), icon("btn_close_hover.png"), icon("btn_close_active.png"),
                         icon("btn_close.png"), icon("btn_close.png"));
    close->setToolTip(tr("Close"));
    connect(close, &QPushButton::clicked, this, &CompareSimpleDialog::reject);
    header->addWidget(close, 0, Qt::AlignRight);

    auto* views = new QHBoxLayout;
    views->setContentsMargins(0, 0, 0, 0);
    views->setSpacing(5);
    if (m_isDwg) {
        auto* left = new HDFileViewWidget(this, false);
        auto* right = new HDFileViewWidget(this, false);
        // A drawing compares with drawings only: a PDF goes to the page compare, with another PDF.
        right->setFileFilter(HDFileViewWidget::drawingFileFilter());
        connect(right, &HDFileViewWidget::opened, this, &CompareSimpleDialog::slotFileOpened);
        m_leftView = left;
        m_rightView = right;
    } else {
        auto* left = new ImageFileViewWidget(this, false);
        auto* right = new ImageFileViewWidget(this, false);
        connect(right, &ImageFileViewWidget::opened, this, &CompareSimpleDialog::slotFileOpened);
        m_leftView = left;
        m_rightView = right;
    }
    views->addWidget(m_leftView, 1);
    views->addWidget(m_rightView, 1);

    auto* outer = new QVBoxLayout;
    outer->setContentsMargins(0, 0, 0, 8);
    outer->setSpacing(0);
    outer->addLayout(header, 0);
    outer->addLayout(views, 1);
    widCenterContent()->setLayout(outer);
}

bool CompareSimpleDialog::comparable(const QString& file) const
{
    // The compare window takes two drawings, or two pages or pictures; never one of each.
    return GUtilFunc::IsCADFile(file) == m_isDwg;
}

void CompareSimpleDialog::slotFileOpened(QString file)
{
    if (!comparable(file)) {
        refuse(file);
        return;
    }
    m_selectedFile = file;
    // The dialog and its views go before the compare window opens: the pictures they show wait for it,
    // so that it does not read them again.
    if (!m_isDwg) {
        PictureRegistry::handOn(m_currentFile);
        PictureRegistry::handOn(file);
    }
    accept();
}

void CompareSimpleDialog::refuse(const QString& file)
{
    // The dialog stays, its right view empty again, for another choice.
    if (auto* view = qobject_cast<HDFileViewWidget*>(m_rightView))
        view->close();
    else if (auto* view = qobject_cast<ImageFileViewWidget*>(m_rightView))
        view->close();
    const QString text = (m_isDwg ? tr("%1 cannot be compared with the drawing %2.\nChoose a DWG or DXF "
                                       "drawing.")
                                  : tr("%1 cannot be compared with %2.\nChoose a picture or a PDF file."))
                             .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(m_currentFile));
    auto* box = new QMessageBox(QMessageBox::Information, tr("Compare"), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("compareRefusal"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void CompareSimpleDialog::showEvent(QShowEvent* event)
{
    KVXDialogUIBase::showEvent(event);
    // Once: showing the dialog again keeps what the left view shows. The file is read once the dialog is
    // on screen, so the user sees the dialog (and the view's progress) at once.
    if (m_leftOpened)
        return;
    m_leftOpened = true;
    QTimer::singleShot(0, this, [this] {
        if (m_isDwg)
            static_cast<HDFileViewWidget*>(m_leftView)->open(m_currentFile, true, QStringLiteral("Model"));
        else
            static_cast<ImageFileViewWidget*>(m_leftView)->open(m_currentFile, true);
    });
}

void CompareSimpleDialog::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = pos();
    m_pressGlobal = event->globalPos();
    m_dragOffset = m_pressGlobal - m_pressPos;
    KVXDialogUIBase::mousePressEvent(event);
}

void CompareSimpleDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPos() - m_dragOffset);
    KVXDialogUIBase::mouseMoveEvent(event);
}
