#pragma once

#include "KVXCommonExport.h"
#include "OEAmplifier.h"
#include "OERect.h"
#include "OEScreen.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>

// The full-screen capture: the frozen, darkened desktop with the window under the cursor highlighted, where
// the user clicks a window or drags a rectangle. One capture runs at a time.
class KVXCOMMON_EXPORT OEScreenshot : public QWidget
{
    Q_OBJECT
public:
    ~OEScreenshot() override;

    // The running capture, or a new one (a finished one is deleted first).
    static OEScreenshot* instance();
    // Whether a capture is running.
    static bool isActive();
    // Deletes a finished capture now (at shut-down).
    static void destroyInstance();

    // Desktop size against 1920 by 1080; computed once, from the desktop of the first capture.
    static float widthScale();
    static float heightScale();
    // Forgets the factors, so that the next capture computes them again (after a change of screens).
    static void resetScale();

    // Whether the screen picture could not be taken (the capture then never opens).
    bool grabFailed() const { return m_grabFailed; }
    QRect windowRect() const { return m_windowRect; }
    OEScreen* selection() const { return m_screen; }
    OERect* sizeLabel() const { return m_rect; }
    OEAmplifier* amplifier() const { return m_amplifier; }
    std::shared_ptr<QPixmap> screenPicture() const { return m_originPainting; }

signals:
    void cursorPosChange(int x, int y);
    void doubleClick();
    void findChildWind(QRect rect);
    void complete();

protected:
    OEScreenshot();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void onEgoistic();

private:
    static void computeScale(const QRect& desktop);
    void initGlobalScreen();
    void createScreen(const QPoint& pos);
    void destroyScreen();
    void updateMouse(const QPoint& global);
    void endCapture();

    bool m_isLeftPressed = false;
    QPoint m_startPoint;
    QRect m_desktopRect;
    std::shared_ptr<QPixmap> m_backgroundScreen;
    std::shared_ptr<QPixmap> m_originPainting;
    QPointer<OEScreen> m_screen;
    QPointer<OERect> m_rect;
    QPointer<OEAmplifier> m_amplifier;
    QRect m_windowRect;
    bool m_grabFailed = false;
};
