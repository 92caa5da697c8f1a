/*
 * Declares the login window, which owns its title buttons and pages and hands out plain pointers
 * to them. Pages do not call the window directly: their signals lead to the slots below, which
 * change the page or end the dialog. Callers read the outcome as the usual QDialog result.
 */
#pragma once

#include "KVXLaunchPageIndex.h"
#include "KVXLoginExport.h"

#include <QDialog>
#include <QPoint>

// Forward declarations suffice because the header holds only pointers; code that uses a page must
// include that page's own header.
class KVXLoginFrame;
class KVXNetworkProxyFrame;
class KVXRegisterDoneForm;
class KVXRegisterForm;
class KVXRotatingStackedWidget;
class QPushButton;

// The login window: a frameless dialog with the product picture and the turning stack of the login,
// sign-up, sign-up-done and proxy pages.
class KVXLOGIN_EXPORT KVXLaunchFrame : public QDialog
{
    Q_OBJECT

public:
    explicit KVXLaunchFrame(QWidget* parent = nullptr);
    ~KVXLaunchFrame() override;

    // Selects a page at once, for example before the window is shown.
    void showPage(KVXLaunchPageIndex page);

    // The returned widgets belong to the window, so callers must not delete them or keep them
    // beyond its lifetime.
    QPushButton* minimiseButton() const { return m_minimise; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* proxyButton() const { return m_proxy; }
    KVXRotatingStackedWidget* pageStack() const { return m_stack; }
    KVXLoginFrame* loginPage() const { return m_loginPage; }
    KVXRegisterForm* signUpPage() const { return m_signUpPage; }
    KVXRegisterDoneForm* signUpDonePage() const { return m_donePage; }
    KVXNetworkProxyFrame* proxyPage() const { return m_proxyPage; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

protected slots:
    void Switch2SignUp();
    void Switch2SignUpDone();
    void Switch2ProxySetting();
    void Switch2Login();
    // 1 accepts the dialog; other values reject it.
    void slotLoginFinished(int ec);
    void slotSignUpDone(QString email, QString pwd);

private:
    void build();
    QPushButton* titleButton(const QString& tip, const QString& image);
    void flip(float start, float end, int page);
    void accountLoginDone(int result);

    // build() fills these pointers during construction; Qt's parent-child ownership frees the
    // widgets.
    QPushButton* m_minimise = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_proxy = nullptr;
    KVXRotatingStackedWidget* m_stack = nullptr;
    KVXLoginFrame* m_loginPage = nullptr;
    KVXRegisterForm* m_signUpPage = nullptr;
    KVXRegisterDoneForm* m_donePage = nullptr;
    KVXNetworkProxyFrame* m_proxyPage = nullptr;
    bool m_dragging = false;
    // Pointer position relative to the window's corner, meaningful only while m_dragging is true.
    QPoint m_dragOffset;
};
