#pragma once

#include "KVXUIStyleExport.h"

#include <QTextEdit>

// A fixed-size styled TextEdit (279 x 26 unless told otherwise).
class KVXUISTYLE_EXPORT KVXTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit KVXTextEdit(QWidget* parent = nullptr, int width = 279, int height = 26);
};
