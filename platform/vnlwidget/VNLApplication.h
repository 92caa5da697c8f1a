#pragma once

#include "VNLWidgetExport.h"

#include <QApplication>

// The family's application base: a QApplication that survives a handler throwing a std::exception (the
// error is written to the family log and the event counts as not handled).
class VNLWIDGET_EXPORT VNLApplication : public QApplication
{
    Q_OBJECT
public:
    // flags: the Qt version the caller was built against, as QApplication expects.
    VNLApplication(int& argc, char** argv, int flags = ApplicationFlags);
    ~VNLApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

signals:
    // The event loop is about to wait for events: a good moment to refresh command states. Emitted at
    // most once per idle interval.
    void idle();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void onAboutToBlock();

    qint64 m_lastIdle = 0;
};
