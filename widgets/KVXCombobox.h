#pragma once

#include "KVXUIStyleExport.h"

#include <QComboBox>
#include <QStringList>

// A combo box with the default skin and a list-view popup; carries a list of strings for its owner.
class KVXUISTYLE_EXPORT KVXCombobox : public QComboBox
{
    Q_OBJECT
public:
    explicit KVXCombobox(QWidget* parent = nullptr);

    void setAttributes(QStringList attributes);
    QStringList attributes() const;

private:
    QStringList m_attributes;
};
