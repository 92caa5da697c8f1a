#include "ContravaDisplayCheck.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstring>

QString ContravaDisplayCheck::argumentValue(int argc, char** argv, const char* name)
{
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

QString ContravaDisplayCheck::problem(int argc, char** argv)
{
    QString platform = argumentValue(argc, argv, "-platform");
    if (platform.isEmpty())
        platform = QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM"));
    if (!isX11(platform))
        return QString();
    QString display = argumentValue(argc, argv, "-display");
    if (display.isEmpty())
        display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
    const QByteArray name = display.toLocal8Bit();
    xcb_connection_t* connection = xcb_connect(name.isEmpty() ? nullptr : name.constData(), nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (opened)
        return QString();
    const QString advice =
        QStringLiteral("Start Contrava on a desktop, or set DISPLAY to the X display to show it on.");
    if (display.isEmpty())
        return QStringLiteral("Contrava: the display cannot be opened: no X display is set (DISPLAY is "
                              "empty). %1")
            .arg(advice);
    return QStringLiteral("Contrava: the display \"%1\" cannot be opened. %2").arg(display, advice);
}
