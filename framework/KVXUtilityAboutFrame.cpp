/*
 * Builds a fixed-size dialog entirely in code, with a picture column on the left and the close
 * button and texts on the right. The constructor runs InitDialog, which ends by passing the
 * home-page label to watch; from then on eventFilter sees that label's events and turns a press
 * into a call of sendUsageEvent. With no title bar to grab, the mouse handlers move the window
 * themselves, sharing m_dragging and m_dragOffset. Widgets belong to the dialog through their
 * parent, while the watch entries belong to m_watches and are freed in the destructor.
 */
#include "KVXUtilityAboutFrame.h"

#include "KVXAppInfo.h"
#include "KVXCollector.h"
#include "KVXFileUtils.h"
#include "KVXUtilityApp.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Translations are looked up under this context, not under the class name, so translation files
// must use it; a text without a translation is shown as written.
const char* const kContext = "KVXAboutFrame";
const QString kInfoStyle = QStringLiteral("font-size:13px;font-family: Arial;color: #313131;");

QString text(const char* source)
{
    return QCoreApplication::translate(kContext, source);
}

QLabel* infoLabel(const QString& content, QWidget* parent)
{
    auto* label = new QLabel(content, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(kInfoStyle);
    return label;
}

} // namespace

KVXUtilityAboutFrame::KVXUtilityAboutFrame(QWidget* parent) : QDialog(parent)
{
    setWindowOpacity(1.0);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    InitDialog();
    m_dragging = false;
}

KVXUtilityAboutFrame::~KVXUtilityAboutFrame()
{
    qDeleteAll(m_watches);
}

void KVXUtilityAboutFrame::InitDialog()
{
    // The product's own picture sets the height, but never below what the texts need.
    const QPixmap pixmap(KVXAppInfo::getInstance()->appInfoData(ProductImagesPath) +
                         QStringLiteral("about.png"));
    m_picture = new QLabel(this);
    m_picture->setPixmap(pixmap);
    // A picture that cannot be loaded has size 0 x 0: the column then takes no room and the texts
    // alone set the height below.
    m_picture->setFixedSize(pixmap.size());
    setFixedWidth(500);

    auto* close = new QPushButton(this);
    close->setFixedSize(24, 24);
    close->setToolTip(QStringLiteral("Close"));
    close->setFocusPolicy(Qt::NoFocus);
    const QString icons =
        slash(KVXAppInfo::getInstance()->appInfoData(ImagesPath) + QStringLiteral("generalIcon"));
    close->setStyleSheet(
        QStringLiteral("QPushButton{background:url(\"%1\"); background-color:transparent;border: none; }"
                       "QPushButton:hover{background:url(\"%2\"); background-color:transparent; }"
                       "QPushButton:pressed{background:url(\"%3\"); background-color:transparent; }")
            .arg(icons + QStringLiteral("btn_close.png"), icons + QStringLiteral("btn_close_hover.png"),
                 icons + QStringLiteral("btn_close_active.png")));
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    KVXUtilityApp* app = KVXUtilityApp::current();
    auto* title = new QLabel(app ? app->appName() : QCoreApplication::applicationName(), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size:18px;font-family: Arial;color: #434343;"));

    auto* version = infoLabel(text("Version : ") + (app ? app->appVersion() : QString()), this);
    m_homePage = infoLabel(text("Home Page : ") +
                               text("<a href=\"https://www.contrava.invalid\">www.contrava.invalid</a>"),
                           this);
    // Without this QLabel would only emit linkActivated, and a click would open nothing.
    m_homePage->setOpenExternalLinks(true);
    auto* feedback = infoLabel(text("Feedback : ") + text("support@contrava.invalid"), this);
    auto* copyright = infoLabel(QString(QChar(0x00A9)) + text(" 2026 Harlo. All rights reserved."), this);

    auto* info = new QVBoxLayout;
    info->setContentsMargins(0, 0, 0, 0);
    info->setSpacing(10);
    for (QLabel* label : {version, m_homePage, feedback, copyright})
        info->addWidget(label);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(close, 0, Qt::AlignRight);
    // This stretch and the last one share the spare height equally, which centres the texts below
    // the close button.
    right->addStretch(1);
    right->addWidget(title);
    right->addSpacing(30);
    right->addLayout(info);
    right->addStretch(1);

    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->setContentsMargins(0, 0, 0, 0);
    pictureColumn->addWidget(m_picture, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(pictureColumn, 0);
    layout->addLayout(right, 1);
    // Without a tall enough picture, the texts keep a margin below as high as the close button's row.
    setFixedHeight(qMax(pixmap.height(), right->sizeHint().height() + close->height()));

    watch(m_homePage, QStringLiteral("About"), QStringLiteral("Website"), QEvent::MouseButtonPress);
}

void KVXUtilityAboutFrame::watch(QObject* object, const QString& category, const QString& action,
                                 QEvent::Type trigger)
{
    // take gives null for an object not yet watched, and deleting null does nothing; for one
    // already watched the old entry is freed instead of leaking. Qt keeps a filter installed twice
    // on an object only once, so a press is still reported once.
    delete m_watches.take(object);
    m_watches.insert(object, new WatchEntry{object, category, action, false, trigger});
    object->installEventFilter(this);
}

bool KVXUtilityAboutFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (WatchEntry* entry = m_watches.value(watched)) {
        if (event->type() == entry->trigger) {
            entry->pressed = true;
            sendUsageEvent(entry->category, entry->action);
        }
    }
    // Passed on: the link still opens.
    return QDialog::eventFilter(watched, event);
}

void KVXUtilityAboutFrame::sendUsageEvent(const QString& category, const QString& action)
{
    KVXCollector::getInstance()->sendEvent(category, action, QMap<QString, QString>(), -1);
}

void KVXUtilityAboutFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // The offset is the grabbed point measured from the window's corner. A press at (410, 320) on
    // a window at (400, 300) stores (10, 20); moving the mouse to (500, 400) then puts the window
    // at (490, 380), so that point stays under the pointer.
    m_dragOffset = event->globalPos() - pos();
    event->accept();
}

void KVXUtilityAboutFrame::mouseMoveEvent(QMouseEvent* event)
{
    // The buttons are checked too, so a release that did not arrive here does not leave the window
    // following the pointer.
    if (m_dragging && event->buttons() != Qt::NoButton) {
        move(event->globalPos() - m_dragOffset);
        event->accept();
    }
}

void KVXUtilityAboutFrame::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}
