/*
 * Creates an expanding widget without a parent and frees it again only if it still has none.
 */
#include "hxSpacerAction.h"

#include <QWidget>

hxSpacerAction::hxSpacerAction()
{
    m_nActionType = SpacerAction;
    m_pWidget = new QWidget(nullptr);
    m_pWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Delegating gives each copy its own widget, so two actions never delete the same one.
hxSpacerAction::hxSpacerAction(const hxSpacerAction&) : hxSpacerAction() {}

hxSpacerAction::~hxSpacerAction()
{
    if (m_pWidget && !m_pWidget->parent())
        delete m_pWidget.data();
}

bool hxSpacerAction::doAction()
{
    return true;
}
