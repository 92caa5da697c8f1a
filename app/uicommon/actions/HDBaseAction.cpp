#include "actions/HDBaseAction.h"

#include "KVXUtilityApp.h"
#include "VNLActionContainer.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMainWindow>

HDBaseAction::HDBaseAction(const QString& caption, const QString& iconFile, VNLActionContainer* container,
                           QWidget* parent)
    : m_parent(parent)
{
    setCaption(caption);
    // The icon is known by its file: the container's icon refresh makes it again from the name.
    setIconName(iconFile);
    setIcon(QIcon(iconFile));
    if (container)
        container->addAction(this);
}

HDBaseAction::~HDBaseAction() = default;

QString HDBaseAction::getName() const
{
    return getCaption();
}

QWidget* HDBaseAction::dialogOwner() const
{
    if (auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance()))
        if (QMainWindow* mainForm = app->currentMainForm())
            return mainForm;
    return m_parent ? m_parent->window() : nullptr;
}
