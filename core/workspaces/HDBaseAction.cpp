/*
 * Sets up an action's caption, container entry and icon, and finds the window that its dialogs
 * should belong to.
 */
#include "workspaces/HDBaseAction.h"

#include "KVXUtilityApp.h"
#include "VNLActionContainer.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMainWindow>

HDBaseAction::HDBaseAction(const QString& caption, const QString& iconFile, VNLActionContainer* container,
                           QWidget* parent)
    : m_parent(parent)
{
    setCaption(caption);
    if (container)
        container->addAction(this);
    const QIcon icon(iconFile);
    setIcon(icon);
    if (QAction* action = qAction())
        action->setIcon(icon);
}

HDBaseAction::~HDBaseAction() = default;

QString HDBaseAction::getName() const
{
    return getCaption();
}

QWidget* HDBaseAction::dialogOwner() const
{
    // The current main form comes first; with another application class or no form, the parent's
    // top-level window serves, or null without a parent.
    if (auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance()))
        if (QMainWindow* mainForm = app->currentMainForm())
            return mainForm;
    return m_parent ? m_parent->window() : nullptr;
}
