/*
 * Turns mouse events on a label into signals.
 */
#pragma once

#include "KVXUIStyleExport.h"

#include <QLabel>

// A label that reports clicks and double-clicks.
class KVXUISTYLE_EXPORT KVXLabel : public QLabel
{
    Q_OBJECT
public:
    explicit KVXLabel(QWidget* parent = nullptr);

signals:
    // Qt owns the event and it lives only during delivery, so connect directly, not queued.
    void doubleClick(QMouseEvent* event, QString strText);
    // A double-click also brings a clicked() for each of its two releases.
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
