#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

// The temporary program folder of this test process (named by CONTRAVA_PROGRAM_DIR).
QString testProgramDir();
// Writes <program>/Skin/<name>/<name>.qss with the given text; removeSkin deletes it again.
void writeSkin(const QString& name, const QByteArray& sheet);
void removeSkin(const QString& name);
// Writes a one-colour PNG of the given size under the program folder.
QString writeImage(const QString& relativePath, const QSize& size, const QColor& colour);
// The default skin of the tests: a small sheet and message images of distinct sizes.
void writeDefaultTestSkin();

// Runs action on the modal widget as soon as one shows (for exec-based statics).
void onModal(const std::function<void(QWidget*)>& action);
// Processes events until pred holds or timeoutMs passes; returns pred().
bool waitFor(const std::function<bool()>& pred, int timeoutMs = 30000);
// Processes events for about ms milliseconds.
void spin(int ms);
