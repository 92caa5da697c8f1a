/*
 * Chooses the workspace's first item, takes in factories for module frames and finds the current
 * module's tool-bar widget. An existing main form is asked for the item first, then the UI
 * configuration. Factories come in through registModuleFrameFactory, since registerFrameFactory
 * adds none.
 */
#include "KVXUtilityWorkSpaceFrame.h"

#include "IVNLToolBar.h"
#include "IVNLToolBarWidget.h"
#include "KVXUiConfig.h"
#include "KVXUtilityApp.h"
#include "KVXUtilityMainForm.h"
#include "KVXUtilityModuleFrame.h"

#include <QToolBar>

KVXUtilityWorkSpaceFrame::KVXUtilityWorkSpaceFrame() : VNLWorkSpaceFrame() {}

QString KVXUtilityWorkSpaceFrame::getFrameURL()
{
    return QStringLiteral("KVXUtilityWorkSpaceFrame");
}

QString KVXUtilityWorkSpaceFrame::getDefaultItemName()
{
    // Only a main form that exists already is asked: choosing an item never makes a window.
    auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance());
    if (auto* form = app ? qobject_cast<KVXUtilityMainForm*>(app->currentMainForm()) : nullptr) {
        const QString item = form->getDefaultItem();
        // Empty means that the form has no preference, which is KVXUtilityMainForm's own answer,
        // so the configuration decides.
        if (!item.isEmpty())
            return item;
    }
    return KVXUiConfig::getInstance()->defaultItemName();
}

void KVXUtilityWorkSpaceFrame::registerFrameFactory() {}

bool KVXUtilityWorkSpaceFrame::registModuleFrameFactory(IVNLFrameFactory* factory)
{
    if (!factory)
        return false;
    factoryList().push_back(factory);
    return true;
}

QWidget* KVXUtilityWorkSpaceFrame::getToolBarWidget()
{
    // The cast gives null both for no current frame and for a frame of another kind, so one test
    // covers both.
    auto* module = dynamic_cast<KVXUtilityModuleFrame*>(getCurrentFrame());
    if (!module)
        return nullptr;
    auto* toolBar = dynamic_cast<IVNLToolBarWidget*>(module->getToolBar());
    return toolBar ? toolBar->toolBarWidget() : nullptr;
}
