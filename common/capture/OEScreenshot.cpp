/*
 * Runs a screen capture over a frozen picture of the whole desktop. instance() hands out the
 * current widget; its constructor grabs the desktop, keeps a plain and a darkened copy, and shows
 * itself across all screens. Mouse moves highlight the window under the cursor, and a left press
 * creates the selection, which is then sized by the drag or by a plain click on the highlighted
 * window. Signals link the selection to the size label and the amplifier. The flag s_isActivity
 * tells a running capture from a finished one, and closing or hiding the widget clears it.
 */
#include "OEScreenshot.h"

#include "KVXLog.h"
#include "OEAmplifier.h"
#include "OECaptureSource.h"
#include "OERect.h"
#include "OEScreen.h"

#include <QBitmap>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutex>
#include <QPainter>
#include <QTimer>

namespace {

QPointer<OEScreenshot> s_instance;
bool s_isActivity = false;
QMutex s_mutex;
float s_widthScale = 0;
float s_heightScale = 0;

// The capture cursor: a 29 by 45 cross-hair with its hot spot at (15, 23).
QCursor captureCursor()
{
    QPixmap picture(29, 45);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QColor colours[] = {QColor(255, 255, 255), QColor(0, 120, 215)};
    // A 3-pixel white pass lies under a 1-pixel blue one, so the cross stays visible on dark and
    // light areas. The arms stop 4 pixels short of the hot spot.
    for (int pass = 0; pass < 2; ++pass) {
        painter.setPen(QPen(colours[pass], pass == 0 ? 3 : 1));
        painter.drawLine(15, 9, 15, 19);
        painter.drawLine(15, 27, 15, 37);
        painter.drawLine(1, 23, 11, 23);
        painter.drawLine(19, 23, 29, 23);
    }
    painter.setPen(QColor(0, 120, 215));
    painter.drawPoint(15, 23);
    painter.end();
    return QCursor(picture, 15, 23);
}

} // namespace

OEScreenshot::OEScreenshot() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setCursor(captureCursor());
    initGlobalScreen();
    // Without a picture the helper widgets stay null and the window is not shown; instance() then
    // reports the end.
    if (m_grabFailed)
        return;

    m_amplifier = new OEAmplifier(m_originPainting, this);
    connect(this, &OEScreenshot::cursorPosChange, m_amplifier.data(), &OEAmplifier::onPostionChange);
    m_amplifier->show();
    m_amplifier->raise();

    m_rect = new OERect(this);
    m_rect->raise();

    showFullScreen();
    // Full screen covers one screen; the desktop rectangle covers them all.
    setGeometry(m_desktopRect);
    setMouseTracking(true);

    const QPoint cursor = QCursor::pos();
    const QPoint local = cursor - m_desktopRect.topLeft();
    emit cursorPosChange(local.x(), local.y());
    updateMouse(cursor);
    show();
}

OEScreenshot::~OEScreenshot() = default;

OEScreenshot* OEScreenshot::instance()
{
    if (s_instance && !s_isActivity) {
        // Deleted later: this may be called from the old capture's own complete().
        s_instance->hide();
        s_instance->deleteLater();
        // Makes the branch below create a new capture, and keeps later close or hide events of the
        // old widget from clearing the new one's flag.
        s_instance = nullptr;
    }
    QMutexLocker lock(&s_mutex);
    if (!s_instance) {
        s_isActivity = true;
        s_instance = new OEScreenshot;
        if (s_instance->m_grabFailed) {
            // Nothing to show: the capture ends as soon as the caller is back in the event loop.
            s_isActivity = false;
            QTimer::singleShot(0, s_instance.data(), &OEScreenshot::complete);
        }
    }
    return s_instance;
}

bool OEScreenshot::isActive()
{
    return s_instance && s_isActivity;
}

void OEScreenshot::destroyInstance()
{
    if (s_instance && !s_isActivity)
        delete s_instance.data();
}

float OEScreenshot::widthScale()
{
    return s_widthScale;
}

float OEScreenshot::heightScale()
{
    return s_heightScale > 0 ? s_heightScale : 1.0f;
}

void OEScreenshot::resetScale()
{
    s_widthScale = 0;
    s_heightScale = 0;
}

void OEScreenshot::computeScale(const QRect& desktop)
{
    // Later captures keep the first result until resetScale(). A 2560 by 1440 desktop gives 1.333
    // for both factors; two 1920 by 1080 screens side by side give 2.0 and 1.0.
    if (s_heightScale != 0)
        return;
    s_widthScale = float(desktop.width() / 1920.0);
    s_heightScale = float(desktop.height() / 1080.0);
}

void OEScreenshot::initGlobalScreen()
{
    OECaptureSource* source = OECaptureSource::current();
    m_desktopRect = source->desktopRect();
    computeScale(m_desktopRect);
    QString reason;
    const QPixmap picture = source->grab(m_desktopRect, &reason);
    if (picture.isNull()) {
        m_grabFailed = true;
        KVXLog::logError(QStringLiteral("Screenshot not started: %1").arg(reason));
        return;
    }
    m_originPainting = std::make_shared<QPixmap>(picture);
    m_backgroundScreen = std::make_shared<QPixmap>(picture);
    // Painting detaches this copy from the shared pixel data, so m_originPainting keeps its true
    // colours. Black at alpha 160 leaves 95/255 of the brightness, so white drops to about 95.
    QPainter painter(m_backgroundScreen.get());
    painter.fillRect(m_backgroundScreen->rect(), QColor(0, 0, 0, 160));
}

// The new selection follows the drag through cursorPosChange until the left button is released.
void OEScreenshot::createScreen(const QPoint& pos)
{
    m_screen = new OEScreen(m_originPainting, pos, this);
    connect(this, &OEScreenshot::cursorPosChange, m_screen.data(), &OEScreen::onMouseChange);
    connect(this, &OEScreenshot::doubleClick, m_screen.data(), &OEScreen::onSaveScreen);
    connect(m_screen.data(), &OEScreen::complete, this, &OEScreenshot::complete);
    connect(m_screen.data(), &OEScreen::sizeChange, m_rect.data(), &OERect::onSizeChange);
    connect(m_screen.data(), &OEScreen::sizeChange, m_amplifier.data(), &OEAmplifier::onSizeChange);
    connect(m_screen.data(), &OEScreen::postionChange, m_rect.data(), &OERect::onPostionChange);
}

// Deleting at once clears m_screen, which lets the next left press start a new selection.
void OEScreenshot::destroyScreen()
{
    if (!m_screen)
        return;
    disconnect(this, &OEScreenshot::doubleClick, m_screen.data(), &OEScreen::onSaveScreen);
    disconnect(m_screen.data(), &OEScreen::sizeChange, m_rect.data(), &OERect::onSizeChange);
    disconnect(m_screen.data(), &OEScreen::sizeChange, m_amplifier.data(), &OEAmplifier::onSizeChange);
    disconnect(m_screen.data(), &OEScreen::postionChange, m_rect.data(), &OERect::onPostionChange);
    delete m_screen.data();
}

void OEScreenshot::updateMouse(const QPoint& global)
{
    const QRect found = OECaptureSource::current()->windowAt(global, this);
    // A null result keeps the previous highlight. Windows come in global coordinates: with the
    // desktop starting at x = -1920, a window at x = -1900 is drawn at x = 20.
    if (!found.isNull())
        m_windowRect = found.translated(-m_desktopRect.topLeft());
    if (m_amplifier)
        m_amplifier->onSizeChange(m_windowRect.width(), m_windowRect.height());
    emit findChildWind(m_windowRect);
    update();
}

void OEScreenshot::endCapture()
{
    // Closing first clears the activity flag through closeEvent(), so a receiver of complete()
    // that calls instance() gets a new capture.
    close();
    emit complete();
}

void OEScreenshot::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_screen)
        return;
    createScreen(event->pos());
    m_startPoint = event->pos();
    m_isLeftPressed = true;
}

void OEScreenshot::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (!m_screen) {
            endCapture();
            return;
        }
        // Drop the selection and go back to picking.
        m_rect->hide();
        m_amplifier->onPostionChange(event->x(), event->y());
        m_amplifier->show();
        destroyScreen();
        updateMouse(event->globalPos());
        // If the left button is still down, its later release is then ignored.
        m_isLeftPressed = false;
        update();
        return;
    }
    if (event->button() != Qt::LeftButton || !m_isLeftPressed)
        return;
    // A click without movement takes the highlighted window. A drag that returns to its start does
    // not, because mouseMoveEvent() has cleared m_windowRect.
    if (event->pos() == m_startPoint && m_windowRect.isValid() && m_screen) {
        m_screen->selectRect(m_windowRect);
        m_windowRect = QRect();
    }
    if (m_screen) {
        disconnect(this, &OEScreenshot::cursorPosChange, m_screen.data(), &OEScreen::onMouseChange);
        disconnect(m_screen.data(), &OEScreen::sizeChange, m_amplifier.data(), &OEAmplifier::onSizeChange);
    }
    m_amplifier->hide();
    m_isLeftPressed = false;
    update();
}

void OEScreenshot::mouseMoveEvent(QMouseEvent* event)
{
    emit cursorPosChange(event->x(), event->y());
    if (m_isLeftPressed) {
        m_amplifier->raise();
        m_windowRect = QRect();
        update();
    } else if (!OEScreen::state()) {
        updateMouse(event->globalPos());
    }
}

void OEScreenshot::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleClick();
}

void OEScreenshot::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        endCapture();
    else
        event->ignore();
}

void OEScreenshot::paintEvent(QPaintEvent*)
{
    if (!m_backgroundScreen)
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, *m_backgroundScreen);
    if (m_windowRect.isValid()) {
        painter.setPen(QPen(QColor(0, 175, 255, 255), 2));
        painter.drawRect(m_windowRect);
        // Drawn after the outline, so the picture covers the inner part of the line. Source and
        // target share one rectangle because the widget's origin is the desktop's top left corner.
        painter.drawPixmap(m_windowRect.topLeft(), *m_originPainting, m_windowRect);
    }
}

void OEScreenshot::closeEvent(QCloseEvent* event)
{
    // During construction, and once a newer capture has taken over, s_instance is not this widget
    // and the flag is left alone.
    if (this == s_instance)
        s_isActivity = false;
    QWidget::closeEvent(event);
}

void OEScreenshot::hideEvent(QHideEvent* event)
{
    if (this == s_instance)
        s_isActivity = false;
    QWidget::hideEvent(event);
}

void OEScreenshot::onEgoistic() {}
