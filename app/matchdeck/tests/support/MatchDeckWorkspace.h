#pragma once

// A document's workspace frame as the program makes it ("workspace"), with the compare plug-in loaded
// by name from the build's program folder, and what the tests look at inside it.
#include "IVNLUIPluginFacadeManager.h"
#include "VNLWorkSpaceFrame.h"

#include <QList>
#include <QString>

class HDCompareLogWidget;
class HDCompareWidgets;
class IVNLUIPluginFacade;
class QMessageBox;
class QToolBar;

namespace MatchDeckTest {

// The plug-in's facade; the library stays loaded for the whole test program. Null (with the reason in
// error) when it cannot be loaded.
IVNLUIPluginFacade* facade(QString* error = nullptr);

class FacadeList : public IVNLUIPluginFacadeManager
{
public:
    QList<IVNLUIPluginFacade*>* getUIPluginFacades() override { return &facades; }
    QList<IVNLUIPluginFacade*> facades;
};

class Workspace : public VNLWorkSpaceFrame
{
public:
    Workspace();
    // Builds the frame tree (the plug-in's "COMPARE" item) and activates it, as a new document does.
    void start();

    // The compare container (the current item), the frame's compare workspace once a request made one.
    QWidget* container() const;
    HDCompareWidgets* compareWidgets() const;
    QToolBar* plainToolBar() const;
    QMessageBox* message() const;

private:
    FacadeList m_facades;
};

HDCompareLogWidget* logWidget();
// The corpus pair's two files, or empty strings when the corpus is absent.
QString pairFile(const QString& name, char side);

} // namespace MatchDeckTest
