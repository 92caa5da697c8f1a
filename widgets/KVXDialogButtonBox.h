#pragma once

#include "KVXUIStyleExport.h"

#include <QDialogButtonBox>
#include <QHash>

// Button box of the message boxes; remembers which standard button each of its buttons stands for.
class KVXUISTYLE_EXPORT KVXDialogButtonBox : public QDialogButtonBox
{
    Q_OBJECT
public:
    explicit KVXDialogButtonBox(QWidget* parent = nullptr);

    // Button -> its KVXMessageBox::KVXStandardButton value.
    QHash<QAbstractButton*, int>& buttonTable() { return m_buttons; }

private:
    QHash<QAbstractButton*, int> m_buttons;
};
