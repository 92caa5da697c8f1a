/*
 * Deletes the separator QAction with the wrapper; the guarded pointer is null if the menu deleted
 * it first.
 */
#include "VNLDropDownMenuSeparatorAction.h"

#include <QAction>

VNLDropDownMenuSeparatorAction::VNLDropDownMenuSeparatorAction(QAction* separator) : m_separator(separator) {}

VNLDropDownMenuSeparatorAction::~VNLDropDownMenuSeparatorAction()
{
    delete m_separator.data();
}

QAction* VNLDropDownMenuSeparatorAction::separator() const
{
    return m_separator.data();
}
