#pragma once

#include <QAction>
#include <QPointer>
#include <QString>

// One action or separator an option bar added, with the menu path it went to (empty: onto the bar). The
// action belongs to its frame's container and may die first: the guard then reads null.
struct VNLOptionBarEntry
{
    QPointer<QAction> action;
    QString menuPath;
};
