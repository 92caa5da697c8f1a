#pragma once

#include <QApplication>

#include <functional>

// The tests' application: like the program's, it emits the compare request sigCompare(file1, file2)
// right after the window for it was made, and opens a compare window for a pair on request
// (slotRunCompare) through the hook a test sets.
class CompareRequestApp : public QApplication
{
    Q_OBJECT
public:
    CompareRequestApp(int& argc, char** argv) : QApplication(argc, argv) {}
    void request(const QString& file1, const QString& file2) { emit sigCompare(file1, file2); }

    // Makes the window for a pair and then calls request; without one, slotRunCompare only counts.
    std::function<void(const QString&, const QString&)> openWindow;
    int runCompareCount = 0;

signals:
    void sigCompare(QString file1, QString file2);

public slots:
    void slotRunCompare(const QString& file1, const QString& file2)
    {
        ++runCompareCount;
        if (openWindow)
            openWindow(file1, file2);
    }
};
