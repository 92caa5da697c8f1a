#pragma once
// Shared by the tests of the drawing views and panels: the application object and a catcher of the
// message boxes the views raise.

#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;
class QWidget;

namespace viewparts {

// Made on first use (the test environments have moved the user folders aside by then); offscreen.
void ensureApp();

// The sample drawings in tests/data, always present.
QString testDataFile(const QString& relative);

// How many dark pixels the middle of each spin box's up and down buttons holds under the program's
// ribbon style (where its arrow is drawn), one entry per box and button, "name up: n", in child order.
QStringList spinArrowPixels(QWidget* panel);

// While it lives, closes every message box that opens and records its title and text.
class MessageCatcher : public QObject
{
public:
    MessageCatcher();
    ~MessageCatcher() override;

    QStringList titles;
    QStringList texts;

private:
    void poll();
    QTimer* m_timer;
};

} // namespace viewparts
