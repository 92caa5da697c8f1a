/*
 * Loads the plug-in library at run time, hands its facade to a workspace frame, and finds the
 * compare widgets below the frame's current item. The constructor registers the facade first, and
 * start() then builds the frame tree from what is registered. The lookups search again on every
 * call and give null while the item or the widget is absent.
 */
#include "MatchDeckWorkspace.h"

#include "CorpusData.h"

#include "IVNLUIPluginFacade.h"
#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"

#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>
#include <QToolBar>

namespace MatchDeckTest {

IVNLUIPluginFacade* facade(QString* error)
{
    static QLibrary* library = nullptr;
    if (!library) {
        library = new QLibrary(QStringLiteral(MATCHDECK_LIBRARY));
        if (!library->load()) {
            if (error)
                *error = library->errorString();
            // Dropping the object lets the next call try the load again. The error text is read
            // before this, since it belongs to the object.
            delete library;
            library = nullptr;
            return nullptr;
        }
    }
    auto get = reinterpret_cast<GetUIPluginFacadeFunc>(library->resolve(VNL_UI_PLUGIN_FACADE_SYMBOL));
    if (!get && error)
        *error = QStringLiteral("no getUIPluginFacade");
    return get ? get() : nullptr;
}

Workspace::Workspace()
{
    VNLFrameInfo info;
    info.name = QStringLiteral("workspace");
    setFrameInfo(info);
    // A failed load leaves the list empty and the frame is set up all the same.
    if (IVNLUIPluginFacade* loaded = facade())
        m_facades.facades.append(loaded);
    setUIPluginFacadeManager(&m_facades);
    resize(1400, 860);
}

void Workspace::start()
{
    initialize(nullptr);
}

QWidget* Workspace::container() const
{
    return getCurrentFrame();
}

HDCompareWidgets* Workspace::compareWidgets() const
{
    QWidget* item = container();
    return item ? item->findChild<HDCompareWidgets*>() : nullptr;
}

QToolBar* Workspace::plainToolBar() const
{
    QWidget* item = container();
    return item ? item->findChild<QToolBar*>(QStringLiteral("matchdeckToolBar")) : nullptr;
}

QMessageBox* Workspace::message() const
{
    QWidget* item = container();
    return item ? item->findChild<QMessageBox*>(QStringLiteral("matchdeckMessage")) : nullptr;
}

HDCompareLogWidget* logWidget()
{
    return IKVXSingleton<HDCompareLogTreeNavigator>::getInstance()->getLogWidget();
}

QString pairFile(const QString& name, char side)
{
    // For example, name "gear" with side 'a' asks for dxf-pairs/gear.a.dxf.
    return corpusFileIfPresent(QStringLiteral("dxf-pairs/%1.%2.dxf").arg(name).arg(QChar(side)));
}

} // namespace MatchDeckTest
