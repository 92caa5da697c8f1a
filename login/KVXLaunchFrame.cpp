/*
 * Builds the login window and steers the user between its pages. The constructor creates the pages
 * and connects their signals, and from then on the signals drive the page changes, most of them as
 * an animated turn through flip(). A finished sign-up is passed to the engine and then logged in
 * from the login page, whose result comes back to accountLoginDone. The dialog ends with accept()
 * on success, and the engine is told of an account login before that. The window has no system
 * frame, so dragging and the shadow border are done here.
 */
#include "KVXLaunchFrame.h"

#include "KVXLoginFrame.h"
#include "KVXNetworkProxyFrame.h"
#include "KVXRegisterDoneForm.h"
#include "KVXRegisterForm.h"
#include "KVXRotatingStackedWidget.h"
#include "KVXUtilityApp.h"
#include "hxBizEngine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// In builds without assertions this can return null, when the application is of another type or
// has no engine, so callers check the result.
hxBizEngine* launchEngine()
{
    auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance());
    hxBizEngine* result = app ? app->getBizEngine() : nullptr;
    Q_ASSERT_X(result, __FILE__, "the application's engine must exist");
    return result;
}

} // namespace

KVXLaunchFrame::KVXLaunchFrame(QWidget* parent) : QDialog(parent)
{
    build();
}

KVXLaunchFrame::~KVXLaunchFrame() = default;

// image holds a %1 that is filled with nothing, "_hover" or "_active", so "btn_close%1.png" stands
// for three pictures.
QPushButton* KVXLaunchFrame::titleButton(const QString& tip, const QString& image)
{
    auto* button = new QPushButton(this);
    button->setFixedSize(24, 24);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:url(%1); background-color:transparent;border: none; }"
                       "QPushButton:hover{background:url(%2); background-color:transparent; }"
                       "QPushButton:pressed{background:url(%3); background-color:transparent; }")
            .arg(image.arg(QString()), image.arg(QStringLiteral("_hover")),
                 image.arg(QStringLiteral("_active"))));
    return button;
}

void KVXLaunchFrame::build()
{
    setWindowOpacity(1.0);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Lets the desktop show through the outer 8 pixels, where paintEvent draws the fading border.
    setAttribute(Qt::WA_TranslucentBackground);
    // Less the 8-pixel margins this leaves 616 x 350: the picture takes 254 of the width and the
    // pages get 362.
    setFixedSize(632, 366);
    // No input-method editor in the login window.
    setAttribute(Qt::WA_InputMethodEnabled, false);

    auto* picture = new QLabel(this);
    picture->setFixedSize(254, 350);
    QString productCode;
    if (auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance()))
        productCode = app->productCode();
    QPixmap product(QCoreApplication::applicationDirPath() +
                    QStringLiteral("/images/%1/img_login_le.png").arg(productCode));
    // The built-in picture is used when the product has none of its own beside the program, or
    // when the product code is empty.
    if (product.isNull())
        product = QPixmap(QStringLiteral(":/image/image/login/img_login_le.png"));
    picture->setPixmap(product);

    m_minimise = titleButton(tr("最小化"), QStringLiteral(":/image/image/login/btn_mini%1.png"));
    m_close = titleButton(tr("关闭"), QStringLiteral(":/image/image/login/btn_close%1.png"));
    m_proxy = new QPushButton(this);
    m_proxy->setFixedSize(24, 24);
    m_proxy->setFocusPolicy(Qt::NoFocus);
    m_proxy->setToolTip(tr("代理设置"));
    m_proxy->setStyleSheet(QStringLiteral(
        "QPushButton{background:url(:/image/image/login/btn_proxy-settings_default.png); "
        "background-color:transparent;border: none; }QPushButton:hover{background:url(:/image/image/login/"
        "btn_proxy-settings_hover.png); background-color:transparent; "
        "}QPushButton:pressed{background:url(:/image/"
        "image/login/btn_proxy-settings_press.png); background-color:transparent; }"));
    m_minimise->hide();
    m_proxy->hide();
    connect(m_minimise, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    // Created without a parent; the window becomes its owner when the layouts are installed.
    m_stack = new KVXRotatingStackedWidget;
    m_loginPage = new KVXLoginFrame(this);
    m_signUpPage = new KVXRegisterForm(this);
    m_donePage = new KVXRegisterDoneForm;
    m_proxyPage = new KVXNetworkProxyFrame(this);
    // The order of these calls fixes the page indexes and must match KVXLaunchPageIndex, whose
    // values are used as stack indexes.
    m_stack->addWidget(m_loginPage);
    m_stack->addWidget(m_signUpPage);
    m_stack->addWidget(m_donePage);
    m_stack->addWidget(m_proxyPage);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(2, 2, 2, 2);
    titleRow->addStretch(1);
    titleRow->addWidget(m_proxy);
    titleRow->addWidget(m_minimise);
    titleRow->addWidget(m_close);
    auto* stackRow = new QHBoxLayout;
    stackRow->setContentsMargins(0, 0, 0, 0);
    stackRow->addWidget(m_stack);
    auto* pictureColumn = new QHBoxLayout;
    pictureColumn->setContentsMargins(0, 0, 0, 0);
    pictureColumn->addWidget(picture);
    auto* rightColumn = new QVBoxLayout;
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addLayout(titleRow, 0);
    rightColumn->addLayout(stackRow, 1);
    // Installing this layout on the window also gives the nested layouts' widgets their parent.
    auto* dialog = new QHBoxLayout(this);
    dialog->setContentsMargins(8, 8, 8, 8);
    dialog->setSpacing(0);
    dialog->addLayout(pictureColumn);
    dialog->addLayout(rightColumn);

    connect(m_proxy, &QPushButton::clicked, this, &KVXLaunchFrame::Switch2ProxySetting, Qt::UniqueConnection);
    connect(m_loginPage, &KVXLoginFrame::loginFinishSig, this, &KVXLaunchFrame::slotLoginFinished,
            Qt::UniqueConnection);
    connect(m_loginPage, &KVXLoginFrame::sigRegistAccount, this, &KVXLaunchFrame::Switch2SignUp,
            Qt::UniqueConnection);
    // Reports the outcome of the login that slotSignUpDone starts.
    connect(m_loginPage, &KVXLoginFrame::sigAccountLoginDone, this, &KVXLaunchFrame::accountLoginDone,
            Qt::UniqueConnection);
    connect(m_signUpPage, &KVXRegisterForm::sigSignUpDone, this, &KVXLaunchFrame::slotSignUpDone,
            Qt::UniqueConnection);
    connect(m_signUpPage, &KVXRegisterForm::sigCancel, this, &KVXLaunchFrame::Switch2Login,
            Qt::UniqueConnection);
    connect(m_donePage, &KVXRegisterDoneForm::sigOk, this, &KVXLaunchFrame::Switch2Login,
            Qt::UniqueConnection);
    connect(m_proxyPage, &KVXNetworkProxyFrame::sigCancel, this, &KVXLaunchFrame::Switch2Login,
            Qt::UniqueConnection);
    connect(m_proxyPage, &KVXNetworkProxyFrame::sigOK, this, &KVXLaunchFrame::Switch2Login,
            Qt::UniqueConnection);
}

// Jumps to the page without the turn and leaves the title buttons as they are.
void KVXLaunchFrame::showPage(KVXLaunchPageIndex page)
{
    m_stack->setCurrentIndex(page);
}

// The angles must be set before rotateTo starts the turn. Callers use 0 to 180 when leaving the
// login page and 0 to -180 when going back to it.
void KVXLaunchFrame::flip(float start, float end, int page)
{
    m_stack->setStartAngle(start);
    m_stack->setEndAngle(end);
    m_stack->rotateTo(page);
}

void KVXLaunchFrame::Switch2SignUp()
{
    m_minimise->hide();
    m_proxy->hide();
    flip(0, 180, KVXLaunchSignUpPage);
}

void KVXLaunchFrame::Switch2SignUpDone()
{
    m_minimise->hide();
    m_proxy->hide();
    // The address is taken from the sign-up page at this moment, before the done page is shown.
    m_donePage->setEmail(m_signUpPage->email());
    m_stack->setCurrentIndex(KVXLaunchSignUpDonePage);
}

void KVXLaunchFrame::Switch2ProxySetting()
{
    m_proxy->hide();
    // Loads the settings before the turn, so the page does not come into view with old values.
    m_proxyPage->loadProxy();
    flip(0, 180, KVXLaunchProxyPage);
}

// The common way back from the sign-up, done and proxy pages. The proxy page's OK and Cancel both
// end here, so nothing in this step depends on which was pressed.
void KVXLaunchFrame::Switch2Login()
{
    m_minimise->show();
    flip(0, -180, KVXLaunchLoginPage);
}

// 1 means success; any other code closes the window as rejected.
void KVXLaunchFrame::slotLoginFinished(int ec)
{
    if (ec == 1)
        accept();
    else
        reject();
}

void KVXLaunchFrame::slotSignUpDone(QString email, QString pwd)
{
    // The engine hears of the registration before the login with the new account begins.
    if (hxBizEngine* e = launchEngine())
        e->slotRegistFinished(email, pwd);
    // The login may take a minute: it runs on the login page's thread while that page shows its waiting
    // animation, and the window stays responsive.
    m_loginPage->startAccountLogin(email, pwd);
    flip(0, -180, KVXLaunchLoginPage);
}

// Unlike slotLoginFinished, a failure here keeps the window open so that the user can try again on
// the login page.
void KVXLaunchFrame::accountLoginDone(int result)
{
    if (result == 1) {
        // Must precede accept(), so the engine knows of the login before the dialog closes.
        if (hxBizEngine* e = launchEngine())
            e->slotLoginFinished(false, true);
        accept();
        return;
    }
    // Sign-up hid this button and slotSignUpDone does not bring it back, so it is restored here.
    m_minimise->show();
    // slotSignUpDone has normally turned to the login page already; turning again would replay the
    // animation.
    if (m_stack->currentIndex() != KVXLaunchLoginPage)
        flip(0, -180, KVXLaunchLoginPage);
}

void KVXLaunchFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // Keeps the distance from the window's corner to the pointer. A press at (500, 300) on a
    // window at (400, 200) stores (100, 100), and moving to (520, 310) then puts the window at
    // (420, 210).
    m_dragOffset = event->globalPos() - pos();
    event->accept();
    move(pos());
}

void KVXLaunchFrame::mouseMoveEvent(QMouseEvent* event)
{
    // The button check stops the window from following the pointer if the release was not
    // delivered here.
    if (!m_dragging || event->buttons() == Qt::NoButton)
        return;
    move(event->globalPos() - m_dragOffset);
    event->accept();
}

void KVXLaunchFrame::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

void KVXLaunchFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // The opaque body covers what lies inside the 8-pixel margins; the rest stays transparent
    // apart from the rings.
    path.addRect(8, 8, width() - 16, height() - 16);
    painter.fillPath(path, QBrush(Qt::white));
    // Draws eight outlines, each one pixel further out and fainter: alpha is 140 at i = 0, 40 at i
    // = 4 and 7 at i = 7. A ninth ring would get a negative alpha, so more rings need a different
    // formula.
    for (int i = 0; i < 8; ++i) {
        QPainterPath ring;
        ring.setFillRule(Qt::WindingFill);
        ring.addRoundedRect(8 - i, 8 - i, width() - 16 + 2 * i, height() - 16 + 2 * i, 2, 2);
        QColor color(140, 140, 140);
        color.setAlpha(int(140 - 50 * std::sqrt(double(i))));
        painter.setPen(color);
        painter.drawPath(ring);
    }
}
