/*
 * Shows a modal message with an OK button and a foldable list of detail lines. The static calls
 * pick the images and end in run(), which builds a box on the stack, fills it and returns the
 * result of exec(). The constructor stacks a top area and a detail area in the layout from
 * setUpDetailsBox(). From then on m_detailsShown and the visibility of the detail area change
 * together in onBtnShowDetail().
 */
#include "KVXMultMessageBox.h"

#include "KVXFormHelper.h"
#include "KVXMessageLayout.h"
#include "KVXPushButton.h"
#include "KVXUIResource.h"

#include <QGridLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// toHtmlEscaped() leaves single quotes alone, so they are replaced here. The replacement comes
// second, because its own ampersand would otherwise be escaped too.
QString htmlAttribute(const QString& value)
{
    // The fragment quotes its attributes with single quotes.
    return value.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}
} // namespace

KVXMultMessageBox::KVXMultMessageBox(const QString& title, const QString& text, bool focusOk, QWidget* parent)
    : KVXDialogUIBase(true, parent), m_focusOk(focusOk)
{
    // The outer layout sits on the centre content, the parent of both areas. The label that takes
    // the text exists only after buildTopArea(), so setText() has to follow it.
    QVBoxLayout* layout = KVXMessageLayout::setUpDetailsBox(this, title);
    buildTopArea();
    buildDetailArea();
    layout->addWidget(m_topArea);
    layout->addWidget(m_detailArea);
    m_textLabel->setText(text);
    resize(416, 232);
}

void KVXMultMessageBox::buildTopArea()
{
    m_topArea = new QWidget(widCenterContent());
    m_topArea->setFixedSize(414, 177);
    const KVXMessageLayout::DetailsTop top = KVXMessageLayout::buildDetailsTop(
        m_topArea, QStringLiteral("arial"), tr("了解详情"), tr("确定"), m_focusOk);
    m_iconLabel = top.icon;
    m_textLabel = top.text;
    // One button folds and unfolds and leaves the dialog open; the other closes it with the
    // accepted result.
    connect(top.details, &QPushButton::clicked, this, &KVXMultMessageBox::onBtnShowDetail);
    connect(top.ok, &QPushButton::clicked, this, &QDialog::accept);
}

void KVXMultMessageBox::buildDetailArea()
{
    m_detailArea = new QWidget(widCenterContent());
    m_detailArea->setFixedSize(414, 195);
    m_detailArea->setStyleSheet(
        QStringLiteral("QWidget{background-color:rgb(222,222,222);border:1px solid #999999}"));
    m_detailText = new QTextEdit(m_detailArea);
    m_detailText->setReadOnly(true);
    // The area's QWidget rule also reaches its children, so the text field needs its own white
    // background.
    m_detailText->setStyleSheet(QStringLiteral("QTextEdit{background-color:rgb(255,255,255)}"));
    auto* grid = new QGridLayout(m_detailArea);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->addWidget(m_detailText);
    // Starts hidden to match m_detailsShown, which starts as false.
    m_detailArea->hide();
}

void KVXMultMessageBox::setTitle(const QString& title)
{
    setWindowTitle(title);
    getFormHelperPtr()->setTitle(title);
}

void KVXMultMessageBox::setMsgText(const QString& text)
{
    m_textLabel->setText(text);
}
void KVXMultMessageBox::setIcon(const QString& path)
{
    KVXMessageLayout::showImage(m_iconLabel, path);
}

void KVXMultMessageBox::addDetail(const QString& imagePath, const QString& text)
{
    const QString blanks(59, QLatin1Char(' '));
    // The two-argument arg() fills both places in one pass, so a path or detail text that itself
    // contains %1 or %2 is inserted unchanged.
    const QString fragment =
        QStringLiteral("<p><img src='%1'width='14' height='14' align='left' valign='middle'/>") + blanks +
        QStringLiteral("<font face='arial' size='3' color='#696969'>") + blanks +
        QStringLiteral("%2</font><br><br></p>");
    // Both pieces are escaped: a detail line holding "<" or "&" must show as typed.
    m_detailText->textCursor().insertHtml(fragment.arg(htmlAttribute(imagePath), text.toHtmlEscaped()));
}

// Toggles between 232 and 441 pixels of height; the extra 209 make room for the detail area's
// fixed 195. The area is hidden before the window shrinks and shown after it has grown, so it is
// not visible at the folded height.
void KVXMultMessageBox::onBtnShowDetail()
{
    if (m_detailsShown) {
        m_detailArea->hide();
        setFixedSize(430, 232);
    } else {
        setFixedSize(430, 441);
        m_detailArea->show();
    }
    // Flipped last, since the branch above needs the state from before the click.
    m_detailsShown = !m_detailsShown;
}

int KVXMultMessageBox::run(QWidget* parent, const QString& title, const QString& text,
                           const QVector<QString>& details, bool focusOk, const QString& icon,
                           const QString& lineImage)
{
    // The box lives only for this call: exec() blocks until the user closes it, and its children
    // are destroyed on return.
    KVXMultMessageBox box(title, text, focusOk, parent);
    box.setMsgText(text);
    // File names are appended directly to the image path, so any separator must already be at the
    // end of that path.
    box.setIcon(KVXUIResource::getImageAbsPath() + icon);
    const QString linePath = KVXUIResource::getImageAbsPath() + lineImage;
    for (const QString& line : details)
        box.addDetail(linePath, line);
    return box.exec();
}

// The one kind here that uses two images: one for the message and another before each detail line.
int KVXMultMessageBox::information(QWidget* parent, const QString& title, const QString& text,
                                   const QVector<QString>& details, bool focusOk)
{
    return run(parent, title, text, details, focusOk, QStringLiteral("msg_info.png"),
               QStringLiteral("prompt_info.png"));
}

int KVXMultMessageBox::question(QWidget* parent, const QString& title, const QString& text,
                                const QVector<QString>& details, bool focusOk)
{
    return run(parent, title, text, details, focusOk, QStringLiteral("msg_question.png"),
               QStringLiteral("msg_question.png"));
}

// Shares the images and result of critical(), so a change there shows up here too.
int KVXMultMessageBox::warning(QWidget* parent, const QString& title, const QString& text,
                               const QVector<QString>& details, bool focusOk)
{
    return critical(parent, title, text, details, focusOk);
}

int KVXMultMessageBox::critical(QWidget* parent, const QString& title, const QString& text,
                                const QVector<QString>& details, bool focusOk)
{
    return run(parent, title, text, details, focusOk, QStringLiteral("msg_failed.png"),
               QStringLiteral("msg_failed.png"));
}
