/*
 * Sets the separator type in the default constructor, to which the copy constructor delegates so
 * that copies carry the type too; running the action does nothing and reports success.
 */
#include "KVXSeparatorAction.h"

KVXSeparatorAction::KVXSeparatorAction()
{
    m_nActionType = SeparatorAction;
}

KVXSeparatorAction::KVXSeparatorAction(const KVXSeparatorAction&) : KVXSeparatorAction() {}

KVXSeparatorAction::~KVXSeparatorAction() = default;

bool KVXSeparatorAction::doAction()
{
    return true;
}
