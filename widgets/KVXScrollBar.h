#pragma once

#include "KVXUIStyleExport.h"

#include <QScrollBar>

// A scroll bar styled by the program's ScrollBar.qss. The sheet is read once per process; while it is missing
// every new scroll bar tries again.
class KVXUISTYLE_EXPORT KVXScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit KVXScrollBar(QWidget* parent = nullptr);
    explicit KVXScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The cached sheet text, shared by every scroll bar of the process.
    static QString m_strQSSContent;

private:
    void setScrollStyle();
};
