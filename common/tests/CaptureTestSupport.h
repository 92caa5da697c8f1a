/*
 * Lets the screen capture be tested without a real screen. The fake source paints its desktop once
 * and then answers from plain fields that a test may change, while it logs file name requests and
 * error texts. The mouse helpers deliver events directly to a widget. The fixture installs the
 * source before each test and withdraws it afterwards, and start() sets the capture going the way
 * the program does, through KVXScreenshot.
 */
#pragma once

#include "KVXScreenshot.h"
#include "OECaptureSource.h"
#include "OEScreenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPainter>
#include <QVector>
#include <QWidget>

#include <gtest/gtest.h>

// A synthetic desktop: a yellow background with coloured windows, the topmost (and deepest) listed first.
class FakeCaptureSource : public OECaptureSource
{
public:
    explicit FakeCaptureSource(QSize size = QSize(1920, 1080)) : m_desktop(QPoint(0, 0), size)
    {
        // The blue window lies wholly inside the red one, so a point such as (160, 160) is in both
        // and has to give blue.
        m_windows = {{QRect(150, 150, 100, 80), Qt::blue},
                     {QRect(100, 100, 400, 300), Qt::red},
                     {QRect(600, 200, 300, 200), Qt::green}};
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(255, 255, 0));
        QPainter painter(&image);
        // Painted from the last to the first, so that the first listed ends up on top. This must
        // agree with windowAt, which takes the first hit.
        for (int i = m_windows.size() - 1; i >= 0; --i)
            painter.fillRect(m_windows[i].rect, m_windows[i].colour);
        // A gradient strip, so that copies of the wrong pixels show.
        for (int x = 0; x < 256; ++x)
            painter.fillRect(QRect(1000 + x, 600, 1, 100), QColor(x, 255 - x, 128));
        painter.end();
        m_picture = QPixmap::fromImage(image);
    }

    QRect desktopRect() const override { return m_desktop; }
    // The requested rectangle is ignored and the whole desktop picture returned. On a set
    // m_failGrab the result is a null pixmap, and reason must point to a string.
    QPixmap grab(const QRect&, QString* reason) const override
    {
        if (m_failGrab)
            *reason = QStringLiteral("test refuses to grab");
        return m_failGrab ? QPixmap() : m_picture;
    }
    // A point outside all windows, such as (10, 10), gives a null rectangle.
    QRect windowAt(const QPoint& global, const QWidget*) const override
    {
        for (const Window& w : m_windows) {
            if (w.rect.contains(global))
                return w.rect;
        }
        return QRect();
    }
    // Opens no dialog: each call adds three strings to m_asked and answers with the path the test
    // has set.
    QString saveFileName(QWidget*, const QString& caption, const QString& name,
                         const QString& filter) const override
    {
        m_asked << caption << name << filter;
        return m_savePath;
    }
    void showError(QWidget*, const QString& text) const override { m_errors << text; }

    struct Window
    {
        QRect rect;
        QColor colour;
    };
    QRect m_desktop;
    QVector<Window> m_windows;
    QPixmap m_picture;
    bool m_failGrab = false;
    QString m_savePath;
    // Mutable because the overrides that write these logs are const.
    mutable QStringList m_asked;
    mutable QStringList m_errors;
};

inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons buttons = Qt::NoButton)
{
    // pos is in the widget's own coordinates. sendEvent returns after the event has been handled,
    // so a test can check the outcome on the next line.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void click(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    // The buttons argument is the state after the event, as Qt defines it: held for the press,
    // none for the release.
    sendMouse(widget, QEvent::MouseButtonPress, pos, button, button);
    sendMouse(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

inline void moveTo(QWidget* widget, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    sendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}

// Each case on the synthetic desktop, with the scale factors, the capture and the clipboard left clean.
class CaptureFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OEScreenshot::resetScale();
        OECaptureSource::install(&m_source);
    }
    void TearDown() override
    {
        // The capture is closed and destroyed while the source is still installed. The source is
        // then withdrawn, since m_source dies with the fixture.
        if (OEScreenshot::isActive())
            OEScreenshot::instance()->close();
        OEScreenshot::destroyInstance();
        OECaptureSource::install(nullptr);
        OEScreenshot::resetScale();
        QApplication::clipboard()->clear();
    }
    OEScreenshot* start(bool convert = false)
    {
        KVXScreenshot::getInstance()->slotScreenshot(convert);
        return OEScreenshot::instance();
    }

    FakeCaptureSource m_source;
};
