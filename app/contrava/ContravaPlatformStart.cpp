#include "ContravaPlatformStart.h"

#include "ContravaDisplayCheck.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler s_previous = nullptr;
bool s_active = false;
// What the user is told when the platform cannot be made: the check's words for an X11 display; empty:
// Qt's own.
QString s_refusal;

} // namespace

ContravaPlatformStart::ContravaPlatformStart(int argc, char** argv)
{
    s_refusal = ContravaDisplayCheck::isX11(ContravaDisplayCheck::platform(argc, argv))
                    ? ContravaDisplayCheck::cannotOpen(ContravaDisplayCheck::display(argc, argv))
                    : QString();
    s_previous = qInstallMessageHandler(&ContravaPlatformStart::onMessage);
    s_active = true;
}

ContravaPlatformStart::~ContravaPlatformStart()
{
    end();
}

void ContravaPlatformStart::end()
{
    if (!s_active)
        return;
    s_active = false;
    qInstallMessageHandler(s_previous);
    s_previous = nullptr;
}

void ContravaPlatformStart::onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Qt names its platform once it is made: a fatal message before that is the platform's refusal.
    if (type != QtFatalMsg || !QGuiApplication::platformName().isEmpty()) {
        if (s_previous)
            s_previous(type, context, text);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(s_refusal.isEmpty() ? text : s_refusal));
    std::fflush(stderr);
    // The application object is half made: nothing of it may run on the way out.
    std::_Exit(1);
}
