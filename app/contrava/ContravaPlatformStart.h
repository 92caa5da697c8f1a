#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

// While the application object connects to its display. The start-up check (ContravaDisplayCheck) opened
// the display a moment before, but Qt connects anew, and the X server may refuse that connection (it is
// busy, or closing after its last client left). Qt then ends the process with a fatal message, an abort
// that the crash handler would report as a crash of the program. A fatal message while no platform is made
// ends the start as the check does: what the user is told, status 1, no crash report. Any other fatal
// message goes on to the crash handler.
class ContravaPlatformStart
{
public:
    // From here until end(); the arguments name the platform and the display as Qt reads them.
    ContravaPlatformStart(int argc, char** argv);
    ~ContravaPlatformStart();
    ContravaPlatformStart(const ContravaPlatformStart&) = delete;
    ContravaPlatformStart& operator=(const ContravaPlatformStart&) = delete;

    // The application object is made: fatal messages are Qt's own again.
    void end();

private:
    static void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);
};
