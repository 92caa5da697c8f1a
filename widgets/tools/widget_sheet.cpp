// Lays every dialog and control of the widget library out with the default skin and writes one PNG:
//   widget_sheet <out.png>
// The skin and the English translation are read from beside the program, as the application does.
#include "KVXCheckBox.h"
#include "KVXCheckOutPushButton.h"
#include "KVXCustomMultiMessageBox.h"
#include "KVXDialogUIBase.h"
#include "KVXDockableWidget.h"
#include "KVXFormHelper.h"
#include "KVXHideBorderLineEdit.h"
#include "KVXIpAddrLineEdit.h"
#include "KVXLabel.h"
#include "KVXLineEdit.h"
#include "KVXLineEditPassword.h"
#include "KVXMessageBox.h"
#include "KVXMultMessageBox.h"
#include "KVXProgressDialog.h"
#include "KVXPushButton.h"
#include "KVXRadioButton.h"
#include "KVXStyleHelper.h"
#include "KVXTipsBox.h"
#include "KVXTitleBarBase.h"
#include "KVXToolBar.h"
#include "KVXToolButton.h"
#include "KVXUIResource.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <vector>

namespace {
struct Shot
{
    QString caption;
    QPixmap pixmap;
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QPixmap grabShown(QWidget* widget)
{
    widget->show();
    settle();
    return widget->grab();
}

// Runs a modal static, photographs the box once it shows, then closes it.
QPixmap grabModal(const std::function<void()>& show, const std::function<void(QWidget*)>& prepare = {})
{
    QPixmap shot;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        poll.stop();
        if (prepare)
            prepare(box);
        settle();
        shot = box->grab();
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
    });
    poll.start();
    show();
    return shot;
}

void clickDetails(QWidget* box)
{
    if (auto* details = box->findChild<KVXPushButton*>(QStringLiteral("KVXPushButton_1")))
        details->click();
}

KVXDialogUIBase* plainDialog(bool shadow, const QString& title)
{
    auto* dialog = new KVXDialogUIBase(shadow, nullptr);
    dialog->getFormHelperPtr()->setTitle(title);
    dialog->resize(420, 240);
    auto* layout = new QVBoxLayout(dialog->widCenterContent());
    layout->setContentsMargins(20, 10, 20, 20);
    auto* text =
        new QLabel(QStringLiteral("Content area of a frameless dialog."), dialog->widCenterContent());
    layout->addWidget(text);
    layout->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new KVXPushButton(dialog->widCenterContent(), KVXPushButtonDefault);
    ok->setText(QStringLiteral("OK"));
    auto* cancel = new KVXPushButton(dialog->widCenterContent(), KVXPushButtonNormal);
    cancel->setText(QStringLiteral("Cancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    return dialog;
}

QWidget* controlsPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("SheetPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(12);
    int row = 0;
    auto caption = [&](const QString& text) { grid->addWidget(new QLabel(text, panel), row, 0); };

    caption(QStringLiteral("KVXPushButton 0 / 1 / disabled / 4"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* plain = new KVXPushButton(panel, KVXPushButtonNormal);
    plain->setText(QStringLiteral("Open drawing"));
    auto* primary = new KVXPushButton(panel, KVXPushButtonDefault);
    primary->setText(QStringLiteral("Compare"));
    auto* disabled = new KVXPushButton(panel, KVXPushButtonNormal);
    disabled->setText(QStringLiteral("Export"));
    disabled->setEnabled(false);
    auto* image = new KVXPushButton(panel, KVXPushButtonImage);
    const QString close =
        KVXUIResource::getImageAbsPath(QStringLiteral("default"), QStringLiteral("btn_close.png"));
    const QString closeHover =
        KVXUIResource::getImageAbsPath(QStringLiteral("default"), QStringLiteral("btn_close_hover.png"));
    image->setButtonIcon(close, closeHover, closeHover, close, close);
    for (QWidget* w : {static_cast<QWidget*>(plain), static_cast<QWidget*>(primary),
                       static_cast<QWidget*>(disabled), static_cast<QWidget*>(image)})
        buttons->addWidget(w);
    buttons->addStretch();
    grid->addLayout(buttons, row++, 1);

    caption(QStringLiteral("KVXRadioButton / KVXCheckBox"));
    auto* checks = new QHBoxLayout;
    checks->setSpacing(18);
    auto* radioA = new KVXRadioButton(QStringLiteral("Overlay"), panel);
    radioA->setChecked(true);
    checks->addWidget(radioA);
    checks->addWidget(new KVXRadioButton(QStringLiteral("Side by side"), panel));
    auto* checkA = new KVXCheckBox(panel);
    checkA->setText(QStringLiteral("Text"));
    checkA->setChecked(true);
    auto* checkB = new KVXCheckBox(panel);
    checkB->setText(QStringLiteral("Hatches"));
    checks->addWidget(checkA);
    checks->addWidget(checkB);
    checks->addStretch();
    grid->addLayout(checks, row++, 1);

    caption(QStringLiteral("KVXCheckOutPushButton 1 / 2 / 3"));
    auto* marks = new QHBoxLayout;
    marks->setSpacing(10);
    for (auto state : {KVXCheckOutPushButton::CheckOut, KVXCheckOutPushButton::CheckIn,
                       KVXCheckOutPushButton::OtherCheckOut}) {
        auto* mark = new KVXCheckOutPushButton(panel);
        mark->setCheckState(state);
        mark->setFixedSize(24, 24);
        marks->addWidget(mark);
    }
    marks->addStretch();
    grid->addLayout(marks, row++, 1);

    caption(QStringLiteral("KVXToolBar with KVXToolButtons"));
    auto* bar = new KVXToolBar(panel);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    auto* toolA = new KVXToolButton(bar);
    toolA->setText(QStringLiteral("Added"));
    toolA->setIcon(
        QIcon(KVXUIResource::getImageAbsPath(QStringLiteral("default"), QStringLiteral("msg_success.png"))));
    toolA->setChecked(true);
    auto* toolB = new KVXToolButton(bar);
    toolB->setText(QStringLiteral("Deleted"));
    toolB->setIcon(
        QIcon(KVXUIResource::getImageAbsPath(QStringLiteral("default"), QStringLiteral("error.png"))));
    barLayout->addWidget(toolA);
    barLayout->addWidget(toolB);
    barLayout->addStretch();
    grid->addWidget(bar, row++, 1);

    caption(QStringLiteral("KVXLineEdit with icons / password"));
    auto* edits = new QHBoxLayout;
    edits->setSpacing(10);
    auto* user = new KVXLineEdit(panel);
    user->setPlaceholderText(QStringLiteral("User name"));
    user->setLeftIcon(
        KVXUIResource::getImageAbsPath(QStringLiteral("default"), QStringLiteral("prompt_info.png")),
        QString(), QString());
    user->setRightIcon(
        KVXUIResource::getImageAbsPath(QStringLiteral("default"), QStringLiteral("btn_close.png")), QString(),
        QString());
    user->setFixedWidth(279);
    auto* password = new KVXLineEditPassword(panel);
    password->setEchoMode(QLineEdit::Password);
    password->setText(QStringLiteral("secret"));
    password->setFixedWidth(200);
    edits->addWidget(user);
    edits->addWidget(password);
    edits->addStretch();
    grid->addLayout(edits, row++, 1);

    caption(QStringLiteral("KVXHideBorderLineEdit / KVXIpAddrLineEdit"));
    auto* more = new QHBoxLayout;
    more->setSpacing(10);
    more->addWidget(new KVXHideBorderLineEdit(QStringLiteral("Remark on the difference"), panel, 250, 30));
    auto* ip = new KVXIpAddrLineEdit(panel);
    ip->setIpText(QStringLiteral("192.168.10.25"), true);
    ip->setFixedSize(160, 26);
    more->addWidget(ip);
    more->addStretch();
    grid->addLayout(more, row++, 1);

    caption(QStringLiteral("KVXLabel / KVXDockableWidget"));
    auto* last = new QHBoxLayout;
    last->setSpacing(10);
    auto* link = new KVXLabel(panel);
    link->setText(QStringLiteral("Forgot password?"));
    last->addWidget(link);
    auto* dock = new KVXDockableWidget(panel);
    auto* dockText = new QLabel(QStringLiteral("Docked panel"));
    dockText->setContentsMargins(8, 6, 8, 6);
    dock->addCenterContent(dockText);
    dock->setFixedSize(180, 40);
    last->addWidget(dock);
    last->addStretch();
    grid->addLayout(last, row++, 1);

    KVXStyleHelper::getInstance()->setStyle(panel, QStringLiteral("default"));
    panel->setStyleSheet(panel->styleSheet() + QStringLiteral("QWidget#SheetPanel{background:#FFFFFF;}"));
    panel->resize(760, 420);
    return panel;
}

QPixmap tipsPanel()
{
    auto* host = new QWidget;
    host->setAttribute(Qt::WA_StyledBackground);
    host->setStyleSheet(QStringLiteral("background:#FFFFFF;"));
    host->resize(400, 160);
    host->show();
    settle();
    KVXTipsBox::tips(
        QStringLiteral("The drawing was saved. The comparison log holds the new record and every "
                       "remark that was entered."),
        host);
    settle();
    QPixmap shot = host->grab();
    delete host;
    return shot;
}

QImage compose(const std::vector<std::vector<Shot>>& rows)
{
    const int gap = 24;
    const int captionHeight = 22;
    int width = 0;
    int height = gap;
    for (const auto& row : rows) {
        int rowWidth = gap;
        int rowHeight = 0;
        for (const Shot& shot : row) {
            rowWidth += shot.pixmap.width() + gap;
            rowHeight = qMax(rowHeight, shot.pixmap.height());
        }
        width = qMax(width, rowWidth);
        height += captionHeight + rowHeight + gap;
    }
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(QColor(0xDA, 0xDD, 0xE2));
    QPainter painter(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    int y = gap;
    for (const auto& row : rows) {
        int x = gap;
        int rowHeight = 0;
        for (const Shot& shot : row) {
            painter.drawText(QRect(x, y, shot.pixmap.width(), captionHeight),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, shot.caption);
            painter.drawPixmap(x, y + captionHeight, shot.pixmap);
            x += shot.pixmap.width() + gap;
            rowHeight = qMax(rowHeight, shot.pixmap.height());
        }
        y += captionHeight + rowHeight + gap;
    }
    return sheet;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: widget_sheet <out.png>\n");
        return 2;
    }
    QTranslator english;
    if (english.load(KVXUIResource::getAppAbsPath() + QStringLiteral("/KVXUIStyle_en_US.qm")))
        QApplication::installTranslator(&english);
    else
        std::fprintf(stderr, "widget_sheet: English translation not found, showing the source texts\n");

    std::vector<std::vector<Shot>> rows(4);

    KVXDialogUIBase* shadowed = plainDialog(true, QStringLiteral("KVXDialogUIBase (shadow)"));
    rows[0].push_back({QStringLiteral("KVXDialogUIBase"), grabShown(shadowed)});
    shadowed->titleWidget()->findChild<QPushButton*>(QStringLiteral("btn_max"))->click();
    settle();
    KVXDialogUIBase* thin = plainDialog(false, QStringLiteral("KVXDialogUIBase (no shadow)"));
    thin->getFormHelperPtr()->setBigTitle(true);
    rows[0].push_back({QStringLiteral("no shadow, big title"), grabShown(thin)});

    auto* progress = new KVXProgressDialog(QStringLiteral("comparing"), 100, QStringLiteral("%"));
    progress->updateTips(QStringLiteral("Comparing layer A-WALL"));
    progress->onCurrentNum(37);
    rows[0].push_back({QStringLiteral("KVXProgressDialog"), grabShown(progress)});
    auto* done = new KVXProgressDialog(QStringLiteral("comparing"), 100, QStringLiteral("%"));
    done->onCurrentNum(100);
    done->updateFinishState(true);
    rows[0].push_back({QStringLiteral("finished"), grabShown(done)});

    const QString text =
        QStringLiteral("The drawing \"Level 2 - plan.dwg\" has changed since it was compared.");
    rows[1].push_back({QStringLiteral("information"), grabModal([&] { KVXMessageBox::information(text); })});
    rows[1].push_back({QStringLiteral("question"), grabModal([&] {
                           KVXMessageBox::question(QStringLiteral("Save the comparison before closing?"),
                                                   KVXMessageBox::Save | KVXMessageBox::Discard |
                                                       KVXMessageBox::Cancel,
                                                   KVXMessageBox::Save);
                       })});
    rows[1].push_back({QStringLiteral("warning"), grabModal([&] {
                           KVXMessageBox::warning(QStringLiteral("Layer 0 holds no entities."));
                       })});
    rows[1].push_back({QStringLiteral("error"), grabModal([&] {
                           KVXMessageBox::error(QStringLiteral("The file could not be opened."));
                       })});

    const QVector<QString> details{QStringLiteral("A-WALL: 12 lines added"),
                                   QStringLiteral("Text \"a<b & c\" changed"),
                                   QStringLiteral("A-DOOR: 3 arcs deleted")};
    rows[2].push_back({QStringLiteral("KVXMultMessageBox"),
                       grabModal(
                           [&] {
                               KVXMultMessageBox::information(nullptr, QStringLiteral("Compare log"),
                                                              QStringLiteral("3 differences were found."),
                                                              details);
                           },
                           clickDetails)});
    rows[2].push_back({QStringLiteral("KVXCustomMultiMessageBox"),
                       grabModal(
                           [&] {
                               auto* detail = new QTextEdit;
                               detail->setPlainText(QStringLiteral("Custom detail widget of the caller."));
                               KVXCustomMultiMessageBox::information(nullptr, QStringLiteral("Import"),
                                                                     QStringLiteral("2 layouts imported."),
                                                                     detail, true, true);
                           },
                           clickDetails)});
    rows[2].push_back({QStringLiteral("KVXTipsBox"), tipsPanel()});

    QWidget* panel = controlsPanel();
    rows[3].push_back({QStringLiteral("Controls"), grabShown(panel)});
    rows[3].push_back(
        {QStringLiteral("maximised title bar (restore face)"),
         shadowed->titleWidget()->grab(QRect(shadowed->titleWidget()->width() - 200, 0, 200, 50))});

    const QImage sheet = compose(rows);
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "widget_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    for (QWidget* w : {static_cast<QWidget*>(shadowed), static_cast<QWidget*>(thin),
                       static_cast<QWidget*>(progress), static_cast<QWidget*>(done), panel})
        delete w;
    return 0;
}
