#pragma once

#include "KVXUIStyleExport.h"

#include <QTableView>

// The library's plain table view.
class KVXUISTYLE_EXPORT KVXTableView : public QTableView
{
    Q_OBJECT
public:
    explicit KVXTableView(QWidget* parent = nullptr);
};
