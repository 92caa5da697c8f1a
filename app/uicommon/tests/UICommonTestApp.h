#pragma once

#include "KVXUtilityApp.h"

#include <QCoreApplication>

// The one application object of these tests: the framework's, as in the program, so that the panels find the
// current user through it. Made on first use, after the test environments have moved the user folders aside.
class UICommonTestApp : public KVXUtilityApp
{
public:
    UICommonTestApp(int& argc, char** argv) : KVXUtilityApp(argc, argv)
    {
        setOrganizationName(QStringLiteral("Harlo"));
        setApplicationName(QStringLiteral("ContravaUICommonTest"));
    }
    QString productCode() override { return QStringLiteral("CONTRAVA"); }
    QString productNumber() override { return QStringLiteral("4711"); }
    QString productShortVersion() override { return QStringLiteral("2.1"); }
};

inline void ensureUICommonApp()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ContravaUICommon_tests";
    static char* argv[] = {name, nullptr};
    new UICommonTestApp(argc, argv);
}
