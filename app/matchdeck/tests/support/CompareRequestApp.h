#pragma once

#include <QApplication>

// The tests' application: like the program's, it emits the compare request sigCompare(file1, file2)
// right after the window for it was made.
class CompareRequestApp : public QApplication
{
    Q_OBJECT
public:
    CompareRequestApp(int& argc, char** argv) : QApplication(argc, argv) {}
    void request(const QString& file1, const QString& file2) { emit sigCompare(file1, file2); }

signals:
    void sigCompare(QString file1, QString file2);
};
