#pragma once

#include <QString>

class QAction;
class QMenu;
class QWidget;

// The menu that a path of "|"-separated segments names below root; each segment matches the object name
// or the text of the action that carries a menu. With create, missing menus are made; without, a missing
// first segment gives null and a missing later segment is skipped.
QMenu* findMenuByPath(const QString& path, QWidget* root, bool create);
// The first of the widget's actions whose text equals text regardless of case, or null.
QAction* findActionByText(QWidget* widget, const QString& text);
