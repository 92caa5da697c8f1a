#include "ContravaApp.h"
#include "ContravaDisplayCheck.h"
#include "ContravaPlatformStart.h"

#include "program/HDCrashHandler.h"

#include <QTranslator>

#include <cstdio>

#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    // Without its display the program cannot start: it says so, and no crash report is written for it.
    const QString noDisplay = ContravaDisplayCheck::problem(argc, argv);
    if (!noDisplay.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(noDisplay));
        return 1;
    }
    // The crash report goes to the user's data folder, which hangs on these names.
    ContravaApp::setIdentityNames();
    installCrashHandlers();

    // The display may refuse Qt's own connection all the same.
    ContravaPlatformStart platformStart(argc, argv);
    ContravaApp app(argc, argv);
    platformStart.end();
    const QString folder = QCoreApplication::applicationDirPath();
    std::vector<std::unique_ptr<QTranslator>> translators;
    for (const char* file :
         {"KVXUIStyle_en_US.qm", "KVXLogin_en_US.qm", "KVXCollaboration_en_US.qm", "KVXPlugin_en_US.qm"}) {
        auto translator = std::make_unique<QTranslator>();
        // A missing translation leaves the source texts: not an error.
        translator->load(QString::fromLatin1(file), folder, QString(), QString());
        app.installTranslator(translator.get());
        translators.push_back(std::move(translator));
    }
    const int result = app.run();
    while (!translators.empty())
        translators.pop_back();
    return result;
}
