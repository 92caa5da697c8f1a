#pragma once

#include "KVXUIStyleExport.h"

#include <QDateEdit>

// A fixed-size styled DateEdit (279 x 26 unless told otherwise).
class KVXUISTYLE_EXPORT KVXDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit KVXDateEdit(QWidget* parent = nullptr, int width = 279, int height = 26);
};
