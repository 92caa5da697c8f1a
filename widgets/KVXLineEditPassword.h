#pragma once

#include "KVXLineEdit.h"

// The line edit under its own object name for password fields; the owner sets the echo mode.
class KVXUISTYLE_EXPORT KVXLineEditPassword : public KVXLineEdit
{
    Q_OBJECT
public:
    explicit KVXLineEditPassword(QWidget* parent = nullptr, int width = 200, int height = 26);
};
