// Lays every dialog and control of the widget library out with the default skin and writes one PNG:
//   widget_sheet <out.png>
// The skin and the English translation are read from beside the program, as the application does.
#include "KVXCheckBox.h"
#include "KVXCheckOutPushButton.h"
#include "KVXCombobox.h"
#include "KVXCustomMultiMessageBox.h"
#include "KVXCustomTabWidget.h"
#include "KVXCustomUITabBar.h"
#include "KVXCustomUITabWidget.h"
#include "KVXDateEdit.h"
#include "KVXDialogTipBase.h"
#include "KVXDialogUIBase.h"
#include "KVXDockableWidget.h"
#include "KVXFormHelper.h"
#include "KVXHideBorderLineEdit.h"
#include "KVXIpAddrLineEdit.h"
#include "KVXLabel.h"
#include "KVXLineEdit.h"
#include "KVXLineEditPassword.h"
#include "KVXListWidget.h"
#include "KVXMessageBox.h"
#include "KVXMultMessageBox.h"
#include "KVXProgressDialog.h"
#include "KVXPushButton.h"
#include "KVXRadioButton.h"
#include "KVXSCProjectListButtonGroup.h"
#include "KVXSCProjectListWidget.h"
#include "KVXScrollBar.h"
#include "KVXStyleHelper.h"
#include "KVXTabWidget.h"
#include "KVXTableView.h"
#include "KVXTextEdit.h"
#include "KVXTipsBox.h"
#include "KVXTitleBarBase.h"
#include "KVXToolBar.h"
#include "KVXToolButton.h"
#include "KVXToolTip.h"
#include "KVXUIResource.h"
#include <QDate>
#include <QStandardItemModel>
#include <QThread>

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
// One picture of the sheet and the text printed above it.
struct Shot
{
    QString caption;
    QPixmap pixmap;
};

// Several passes, because handling one event often posts more: showing leads to layout, and layout
// to painting. It waits for no set time, so an animation may still be running afterwards.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The widget is shown first so that its layout and its show handling are done before the picture.
// It stays open and still belongs to the caller. grab() paints the widget and its children, but
// not separate windows such as balloon tips.
QPixmap grabShown(QWidget* widget)
{
    widget->show();
    settle();
    return widget->grab();
}

// Runs a modal static, photographs the box once it shows, then closes it.
QPixmap grabModal(const std::function<void()>& show, const std::function<void(QWidget*)>& prepare = {})
{
    // The timer's function refers to these locals, which stay valid because show() does not return
    // until the box is closed.
    QPixmap shot;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        // Stopped before the events run below, or the next tick would enter this function again
        // while the box is still being photographed.
        poll.stop();
        if (prepare)
            prepare(box);
        settle();
        shot = box->grab();
        // Ends the loop of the dialog, which lets show() return and this function with it.
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
    });
    // Started before show(), which blocks; the ticks are then delivered by the event loop of the
    // box.
    poll.start();
    show();
    return shot;
}

// Finds the button by its object name and clicks it, so that the picture shows the box after the
// click. If there is no such button, the box is photographed as it is.
void clickDetails(QWidget* box)
{
    if (auto* details = box->findChild<KVXPushButton*>(QStringLiteral("KVXPushButton_1")))
        details->click();
}

// Builds a dialog with a title, a line of text and two buttons. It has no parent, so the caller
// must delete it. The content goes into widCenterContent(), which leaves the frame and the title
// bar to the dialog class.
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
    // This stretch pushes the buttons to the right; the one in the column above keeps the row at
    // the bottom.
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

// Builds the grid of small controls, with the caption in column 0 and the samples in column 1.
// Each block calls caption() first and then adds its samples with row++, so a new block must keep
// that order. The panel has no parent, and the caller deletes it.
QWidget* controlsPanel()
{
    auto* panel = new QWidget;
    // The name lets the rule added at the end colour the panel alone and not the controls on it.
    panel->setObjectName(QStringLiteral("SheetPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(12);
    int row = 0;
    // Holds row by reference, so it uses the value at the time of the call and lands beside the
    // samples added next.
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
    // There are only two pictures for this button, so they are repeated to fill the five icon
    // arguments.
    image->setButtonIcon(close, closeHover, closeHover, close, close);
    // The casts give the braced list a single element type, which the loop needs.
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
    // One button per state; the fixed size keeps the marks equally large in the picture.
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
    // Takes an image of the message boxes as a tool icon, since the skin folder has it at hand.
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
    // A fixed width keeps the edit from taking the space that the stretch at the end of the row is
    // meant to fill.
    user->setFixedWidth(279);
    auto* password = new KVXLineEditPassword(panel);
    // With this mode the sheet shows masking characters in place of the sample text.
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

    // Applied once the controls are all in place.
    KVXStyleHelper::getInstance()->setStyle(panel, QStringLiteral("default"));
    // setStyleSheet replaces the whole text, so the present sheet is read back and extended;
    // setting the rule alone would wipe it out.
    panel->setStyleSheet(panel->styleSheet() + QStringLiteral("QWidget#SheetPanel{background:#FFFFFF;}"));
    panel->resize(760, 420);
    return panel;
}

// Shows a tip box over a white host and photographs the host. Only what is drawn inside the host
// gets into the picture, so this works for a box that is a child widget; tips in windows of their
// own need grabWithTips.
QPixmap tipsPanel()
{
    auto* host = new QWidget;
    host->setAttribute(Qt::WA_StyledBackground);
    host->setStyleSheet(QStringLiteral("background:#FFFFFF;"));
    host->resize(400, 160);
    host->show();
    // Lets the host take its final size before the tip is placed on it.
    settle();
    KVXTipsBox::tips(
        QStringLiteral("The drawing was saved. The comparison log holds the new record and every "
                       "remark that was entered."),
        host);
    settle();
    QPixmap shot = host->grab();
    // The pixmap is independent of the widget, so the host can go now, and its children with it.
    delete host;
    return shot;
}

// Grabs host with the balloon tips that hang off it (tips are windows of their own).
QPixmap grabWithTips(QWidget* host)
{
    settle();
    QPixmap shot = host->grab();
    QPainter painter(&shot);
    // The search goes through all levels, so it also finds a tip whose parent is a button on the
    // host.
    for (KVXToolTip* tip : host->findChildren<KVXToolTip*>()) {
        // Screen position of the tip minus that of the host: a tip at (60, 90) over a host at (10,
        // 20) is painted at (50, 70). Whatever lies beyond the edge of the host is cut off, so the
        // host must be large enough.
        if (tip->isVisible())
            painter.drawPixmap(tip->mapToGlobal(QPoint(0, 0)) - host->mapToGlobal(QPoint(0, 0)), tip->grab());
    }
    return shot;
}

// A blank white window for one group of samples. It has no parent; the panel functions that call
// it delete it after the picture, which also frees the controls placed on it.
QWidget* whiteHost(const QSize& size)
{
    auto* host = new QWidget;
    host->setAttribute(Qt::WA_StyledBackground);
    host->setStyleSheet(QStringLiteral("background:#FFFFFF;"));
    host->resize(size);
    host->move(0, 0);
    return host;
}

QPixmap balloonPanel()
{
    QWidget* host = whiteHost(QSize(520, 170));
    auto* button = new KVXPushButton(host, KVXPushButtonNormal);
    button->setText(QStringLiteral("Compare"));
    // Placed low in the 170 pixel host, so that the balloon has room above the button and stays
    // inside the picture.
    button->setGeometry(40, 120, 90, 26);
    host->show();
    settle();
    // The final false turns off hiding by itself, so the tip is still fully visible when the
    // picture is taken.
    KVXToolTip::showToolTip(button, QStringLiteral("Compares the two drawings and lists every change."), true,
                            false);
    QPixmap shot = grabWithTips(host);
    delete host;
    return shot;
}

QPixmap tipDialogShot()
{
    auto* dialog = new KVXDialogTipBase(nullptr);
    dialog->setTipTitleText(QStringLiteral("Check-out"));
    auto* layout = new QVBoxLayout(dialog->getContentWidget());
    // The label needs no parent here: the layout is already set on the content widget, which
    // adopts what is added to it.
    layout->addWidget(new QLabel(QStringLiteral("Tower B is checked out by another user.")));
    dialog->resize(340, 170);
    QPixmap shot = grabShown(dialog);
    delete dialog;
    return shot;
}

// Puts the three kinds of tab widget on one host: two side by side and the drawn one below, across
// both columns.
QPixmap tabsPanel()
{
    QWidget* host = whiteHost(QSize(760, 260));
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(12);
    auto* tabs = new KVXTabWidget(host);
    for (const char* title : {"Drawing 1", "Drawing 2", "Overlay"})
        tabs->addTab(new QLabel(QStringLiteral("Page of %1").arg(QLatin1String(title))),
                     QLatin1String(title));
    // Must come before the next call, which has no effect while the tabs have no close buttons.
    // The third tab, \"Overlay\", is then left without one.
    tabs->setTabIsClosable(true);
    tabs->setTabClosebuttonShowType(2, KVXTabWidget::HideCloseButton);
    grid->addWidget(tabs, 0, 0);
    auto* custom = new KVXCustomTabWidget(host);
    for (const char* title : {"Differences", "Remarks", "Log"})
        custom->addTab(new QLabel(QStringLiteral("Page of %1").arg(QLatin1String(title))),
                       QLatin1String(title));
    grid->addWidget(custom, 0, 1);
    auto* drawn = new customui::KVXCustomUITabWidget(host);
    // Fourteen tabs are meant to be more than the row can show, so that it has to scroll.
    for (int i = 1; i <= 14; ++i) {
        auto* page = new QLabel(QStringLiteral("Drawn page %1").arg(i));
        page->setAlignment(Qt::AlignCenter);
        drawn->addTab(page, QStringLiteral("Layout %1").arg(i));
    }
    drawn->tabBar()->selectPage(3);
    grid->addWidget(drawn, 1, 0, 1, 2);
    host->show();
    settle();
    // Scroll the drawn row by one tab so that both scroll buttons are live.
    drawn->tabBar()->moveNextButton()->click();
    // Waits for the scroll animation to end, but for at most 100 rounds of 10 ms, about a second,
    // so a row that keeps reporting movement cannot hang the program. The short sleep keeps the
    // loop from using a full processor core.
    for (int i = 0; i < 100 && drawn->tabBar()->isScrolling(); ++i) {
        QThread::msleep(10);
        QApplication::processEvents();
    }
    QPixmap shot = grabWithTips(host);
    delete host;
    return shot;
}

// Lays out the list at the left, the three edits in the middle and the table at the right. The
// list and the table span three rows, one for each edit.
QPixmap listsPanel()
{
    QWidget* host = whiteHost(QSize(760, 250));
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(12);
    auto* list = new KVXListWidget(host);
    for (const char* name : {"A-WALL", "A-DOOR", "A-GLAZ", "S-COLS"})
        list->addNewItem(new QListWidgetItem(QLatin1String(name)));
    list->setCurrentRow(1);
    grid->addWidget(list, 0, 0, 3, 1);
    auto* combo = new KVXCombobox(host);
    combo->addItems({QStringLiteral("Model"), QStringLiteral("Layout 1")});
    grid->addWidget(combo, 0, 1);
    auto* date = new KVXDateEdit(host);
    // A fixed date keeps the picture the same from one run to the next.
    date->setDate(QDate(2026, 12, 14));
    grid->addWidget(date, 1, 1);
    auto* text = new KVXTextEdit(host);
    text->setPlainText(QStringLiteral("Remark on this difference"));
    grid->addWidget(text, 2, 1);
    auto* table = new KVXTableView(host);
    // The table is the parent of the model, because setModel does not take ownership; deleting the
    // host then frees both.
    auto* model = new QStandardItemModel(6, 3, table);
    // Cells are labelled from one: the first is 1,1 and the last 6,3.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("%1,%2").arg(r + 1).arg(c + 1)));
    table->setModel(model);
    // The table takes ownership of the new bar and deletes the one it had.
    table->setVerticalScrollBar(new KVXScrollBar(Qt::Vertical, table));
    grid->addWidget(table, 0, 2, 3, 1);
    host->show();
    // No settle() is needed before this call, since grabWithTips begins with one.
    QPixmap shot = grabWithTips(host);
    delete host;
    return shot;
}

// Shows a project list with its button group below. The third name contains <, > and &, so the
// picture tells whether such characters are drawn as typed.
QPixmap projectListPanel()
{
    QWidget* host = whiteHost(QSize(480, 250));
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* projects = new KVXSCProjectListWidget(KVXSCWidgetType_Widget, host);
    projects->appendItem(QStringLiteral("Tower A - structure"), 1, true);
    projects->appendItem(QStringLiteral("Tower B - facade"), 2, true);
    projects->appendItem(QStringLiteral("Basement <MEP> & drainage"), 3, true);
    projects->selectItem(QStringLiteral("Tower A - structure"));
    layout->addWidget(projects);
    auto* buttons = new KVXSCProjectListButtonGroup(host);
    layout->addWidget(buttons);
    host->show();
    settle();
    // Done after the list has been shown and laid out, so it exercises a change to a visible list.
    // grabWithTips handles the resulting events before it takes the picture.
    projects->updateItemState(QString(), 2, false);
    QPixmap shot = grabWithTips(host);
    delete host;
    return shot;
}

// Works in two passes: the first measures the rows, the second paints them. Both must add up the
// same gaps and caption heights, or pictures would run off the sheet. A row with pictures of 420 x
// 240 and 400 x 160 is 24 + 444 + 424 = 892 wide and adds 22 + 240 + 24 = 286 to the height.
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
        // The widest row sets the width of the sheet; narrower ones leave background at the right.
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
            // The text box is only as wide as the picture; with TextDontClip a longer caption runs
            // on to the right instead of being cut off.
            painter.drawText(QRect(x, y, shot.pixmap.width(), captionHeight),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, shot.caption);
            painter.drawPixmap(x, y + captionHeight, shot.pixmap);
            x += shot.pixmap.width() + gap;
            rowHeight = qMax(rowHeight, shot.pixmap.height());
        }
        // The tallest picture decides where the next row starts, and the shorter ones are aligned
        // at the top.
        y += captionHeight + rowHeight + gap;
    }
    return sheet;
}
} // namespace

int main(int argc, char** argv)
{
    // Removes Qt's own options from argc, so the check that follows counts only the remaining
    // arguments.
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: widget_sheet <out.png>\n");
        return 2;
    }
    // Lives until main ends, because the application keeps only a pointer to it. It is installed
    // before the first widget is built, so texts translated in a constructor are already in
    // English. A missing file is reported, but the sheet is still drawn.
    QTranslator english;
    if (english.load(KVXUIResource::getAppAbsPath() + QStringLiteral("/KVXUIStyle_en_US.qm")))
        QApplication::installTranslator(&english);
    else
        std::fprintf(stderr, "widget_sheet: English translation not found, showing the source texts\n");

    // Created with its seven rows, since they are filled by index from 0 to 6 below; a further row
    // needs a larger number here.
    std::vector<std::vector<Shot>> rows(7);

    KVXDialogUIBase* shadowed = plainDialog(true, QStringLiteral("KVXDialogUIBase (shadow)"));
    rows[0].push_back({QStringLiteral("KVXDialogUIBase"), grabShown(shadowed)});
    // Clicked only after the normal picture has been taken. The dialog then stays in this state,
    // and its title bar is photographed again for the row of controls.
    shadowed->titleWidget()->findChild<QPushButton*>(QStringLiteral("btn_max"))->click();
    settle();
    KVXDialogUIBase* thin = plainDialog(false, QStringLiteral("KVXDialogUIBase (no shadow)"));
    thin->getFormHelperPtr()->setBigTitle(true);
    rows[0].push_back({QStringLiteral("no shadow, big title"), grabShown(thin)});

    auto* progress = new KVXProgressDialog(QStringLiteral("comparing"), 100, QStringLiteral("%"));
    progress->updateTips(QStringLiteral("Comparing layer A-WALL"));
    // 37 of 100 gives a bar that is partly filled, next to the finished one.
    progress->onCurrentNum(37);
    rows[0].push_back({QStringLiteral("KVXProgressDialog"), grabShown(progress)});
    auto* done = new KVXProgressDialog(QStringLiteral("comparing"), 100, QStringLiteral("%"));
    done->onCurrentNum(100);
    done->updateFinishState(true);
    rows[0].push_back({QStringLiteral("finished"), grabShown(done)});

    const QString text =
        QStringLiteral("The drawing \"Level 2 - plan.dwg\" has changed since it was compared.");
    rows[1].push_back({QStringLiteral("information"), grabModal([&] { KVXMessageBox::information(text); })});
    // The answer is of no interest here: grabModal closes the box by rejecting it. The three
    // buttons are there to be seen in the picture.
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

    // The second entry holds < and &, which shows in the picture how the box draws such
    // characters.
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
                               // Created inside the function, so that it exists only once the box
                               // is really about to be opened.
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
    // Cuts out the 200 pixels at the right end of the title bar, where the buttons are: with a
    // width of 800 it starts at x = 600. It relies on the click on btn_max further up and on the
    // dialog still being alive.
    rows[3].push_back(
        {QStringLiteral("maximised title bar (restore face)"),
         shadowed->titleWidget()->grab(QRect(shadowed->titleWidget()->width() - 200, 0, 200, 50))});

    rows[4].push_back({QStringLiteral("KVXToolTip"), balloonPanel()});
    rows[4].push_back({QStringLiteral("KVXDialogTipBase"), tipDialogShot()});
    rows[4].push_back({QStringLiteral("KVXSCProjectListWidget + button group"), projectListPanel()});
    rows[5].push_back(
        {QStringLiteral("KVXTabWidget / KVXCustomTabWidget / customui::KVXCustomUITabWidget"), tabsPanel()});
    rows[6].push_back(
        {QStringLiteral("KVXListWidget / KVXCombobox / KVXDateEdit / KVXTextEdit / KVXTableView"),
         listsPanel()});

    const QImage sheet = compose(rows);
    // Qt chooses the image format from the file name suffix. A failed write ends the program with
    // 1.
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "widget_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    // These were needed until the sheet was composed. They have no parent and must be deleted
    // while the application object still exists; the hosts of the other panels were deleted where
    // they were made.
    for (QWidget* w : {static_cast<QWidget*>(shadowed), static_cast<QWidget*>(thin),
                       static_cast<QWidget*>(progress), static_cast<QWidget*>(done), panel})
        delete w;
    return 0;
}
