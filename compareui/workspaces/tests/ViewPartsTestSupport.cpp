#include "workspaces/tests/ViewPartsTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

namespace viewparts {

void ensureApp()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "HarlLib_workspaces_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QString testDataFile(const QString& relative)
{
    return QDir(QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data")).filePath(relative);
}

MessageCatcher::MessageCatcher() : m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &MessageCatcher::poll);
    m_timer->start(5);
}

MessageCatcher::~MessageCatcher() = default;

void MessageCatcher::poll()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box || !box->isVisible())
            continue;
        titles << box->windowTitle();
        texts << box->text();
        box->accept();
    }
}

} // namespace viewparts
