/*
 * Gives the combo box its object name and its own list view first, then applies the "default"
 * style to the finished widget.
 */
#include "KVXCombobox.h"

#include "KVXStyleHelper.h"

#include <QListView>

KVXCombobox::KVXCombobox(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("KVXCombobox"));
    setView(new QListView(this));
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
}

void KVXCombobox::setAttributes(QStringList attributes)
{
    m_attributes = std::move(attributes);
}

QStringList KVXCombobox::attributes() const
{
    return m_attributes;
}
