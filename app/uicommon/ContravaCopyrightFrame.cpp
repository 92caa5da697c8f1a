/*
 * Shows an HTML document in a read-only view with buttons to print and to close. The constructor
 * builds the view, so initCopyRight can fill it at any time afterwards, and printing takes
 * whatever the view then holds. The printer object outlives each print dialog, so the chosen
 * settings carry over to the next print from the same window.
 */
#include "ContravaCopyrightFrame.h"

#include "KVXFormHelper.h"
#include "KVXPushButton.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

ContravaCopyrightFrame::ContravaCopyrightFrame(QWidget* parent) : KVXDialogUIBase(parent)
{
    // Without a helper these settings are skipped and the content is still built.
    if (KVXFormHelper* helper = getFormHelperPtr()) {
        helper->setResize(false);
        helper->setMinimumVisible(false);
        helper->setHorizontalLineVisible(false);
        helper->setBigTitle(true);
        helper->setTitleHeight(45);
    }
    initView();
}

void ContravaCopyrightFrame::initView()
{
    auto* container = new QWidget(this);
    auto* outer = new QVBoxLayout(container);
    outer->setContentsMargins(18, 13, 18, 11);

    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(0, 0, 0, 0);
    m_textView = new QTextEdit(container);
    m_textView->setReadOnly(true);
    m_textView->setStyleSheet(QStringLiteral(
        "QTextEdit{font-size:12px;font-family:Arial;color: #696969;background:rgb(255,255,255); border: 1px "
        "solid rgb(153, 153, 153); border-radius:1px;background-color:transparent;padding-left: "
        "3px;margin-right:0px;}"));
    inner->addWidget(m_textView);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(15);
    buttons->setContentsMargins(0, 5, 0, 7);
    // The expanding spacer takes up the spare width and pushes both buttons to the right; 379 is
    // only its preferred width.
    buttons->addItem(new QSpacerItem(379, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* print = new KVXPushButton(container);
    print->setObjectName(QStringLiteral("printButton"));
    print->setText(tr("打印"));
    connect(print, &QPushButton::clicked, this, &ContravaCopyrightFrame::onPrintSlot);
    buttons->addWidget(print);
    auto* close = new KVXPushButton(container);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setText(tr("关闭"));
    connect(close, &QPushButton::clicked, this, &ContravaCopyrightFrame::onCloseSlot);
    buttons->addWidget(close);

    outer->addLayout(inner);
    outer->addLayout(buttons);
    addWidContent(container);
}

void ContravaCopyrightFrame::setTitle(const QString& text)
{
    if (KVXFormHelper* helper = getFormHelperPtr())
        helper->setTitle(text);
    setWindowTitle(text);
}

void ContravaCopyrightFrame::initCopyRight(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened leaves the view's text as it was, which is empty on a first
    // call.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The bytes are decoded as UTF-8 here, so a charset named inside the HTML has no effect.
    m_textView->setHtml(QString::fromUtf8(file.readAll()));
}

void ContravaCopyrightFrame::onPrintSlot()
{
    QPrintDialog dialog(&m_printer, this);
    // Accepting the dialog stores the choices in m_printer before the document is printed with
    // them; cancelling prints nothing.
    if (dialog.exec() == QDialog::Accepted)
        m_textView->document()->print(&m_printer);
}

void ContravaCopyrightFrame::onCloseSlot()
{
    close();
}
