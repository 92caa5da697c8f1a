#pragma once

#include "VNLOptionBarEntry.h"

#include <QList>
#include <functional>

class QWidget;

// The walk that the system-button and quick-access bars share: insert into a widget (or the menu a path
// names below it), and take recorded actions away again.
namespace VNLOptionBarOps {

// No target: nothing is inserted and no entry made.
void insertAction(QWidget* root, QAction* action, const QString& menuPath, const QString& beforeName,
                  QList<VNLOptionBarEntry*>& entries);
// Removes the action from the menu at menuPath below root (or from root itself when the path is empty).
// removeFromRoot does the latter (bars that keep more than the widget's action list override it).
void removeFrom(QWidget* root, QAction* action, const QString& menuPath,
                const std::function<void(QAction*)>& removeFromRoot);

} // namespace VNLOptionBarOps
