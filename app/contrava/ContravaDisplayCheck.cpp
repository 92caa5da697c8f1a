/*
 * Tries the X display with a short-lived connection and turns a failure into a message for the
 * user. problem() first settles the platform and then the display, each from the command line
 * before the environment, and skips the trial for a platform other than X11.
 */
#include "ContravaDisplayCheck.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstring>

QString ContravaDisplayCheck::argumentValue(int argc, char** argv, const char* name)
{
    // The first match wins. The bound leaves out an option in last place, which has no value after
    // it and so counts as not given.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return QString();
}

bool ContravaDisplayCheck::isX11(const QString& platform)
{
    // Without a choice Qt takes X11 on this system; "xcb:options" is X11 too.
    return platform.isEmpty() || platform.section(QLatin1Char(':'), 0, 0) == QLatin1String("xcb");
}

QString ContravaDisplayCheck::platform(int argc, char** argv)
{
    const QString chosen = argumentValue(argc, argv, "-platform");
    return chosen.isEmpty() ? QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM")) : chosen;
}

QString ContravaDisplayCheck::display(int argc, char** argv)
{
    const QString chosen = argumentValue(argc, argv, "-display");
    return chosen.isEmpty() ? QString::fromLocal8Bit(qgetenv("DISPLAY")) : chosen;
}

QString ContravaDisplayCheck::problem(int argc, char** argv)
{
    if (!isX11(platform(argc, argv)))
        return QString();
    const QString name = display(argc, argv);
    const QByteArray bytes = name.toLocal8Bit();
    // A null name makes xcb use DISPLAY itself. xcb_connect() returns a connection object even on
    // failure, so the error is asked for separately and the object is released in both cases.
    xcb_connection_t* connection = xcb_connect(bytes.isEmpty() ? nullptr : bytes.constData(), nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened ? QString() : cannotOpen(name);
}

QString ContravaDisplayCheck::cannotOpen(const QString& display)
{
    const QString advice =
        QStringLiteral("Start Contrava on a desktop, or set DISPLAY to the X display to show it on.");
    if (display.isEmpty())
        return QStringLiteral("Contrava: the display cannot be opened: no X display is set (DISPLAY is "
                              "empty). %1")
            .arg(advice);
    return QStringLiteral("Contrava: the display \"%1\" cannot be opened. %2").arg(display, advice);
}
