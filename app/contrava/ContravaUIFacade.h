#pragma once

#include "IVNLUIPluginFacadeManager.h"
#include "KVXUtilityUiFacade.h"

#include <QList>
#include <QString>
#include <QStringList>

class IVNLMainForm;
class QLibrary;

// The UI facade of one main form: it makes the form's document windows and, before each one, loads the
// UI plug-in libraries of the program folder and keeps the plug-in facades they hand out. The file
// operations of the facade interface are the default facade's no-ops.
//
// Each library is loaded once per form and its QLibrary belongs to the facade; a facade a library hands
// out again is not listed twice. The libraries stay loaded until releasePlugins (or the destructor), which
// the form runs only after its document windows, whose frames hold objects of the libraries, are gone.
class ContravaUIFacade : public KVXUtilityUiFacade, public IVNLUIPluginFacadeManager
{
public:
    explicit ContravaUIFacade(IVNLMainForm* mainForm);
    ~ContravaUIFacade() override;
    ContravaUIFacade(const ContravaUIFacade&) = delete;
    ContravaUIFacade& operator=(const ContravaUIFacade&) = delete;

    // The facade's own answers; the other file operations stay the default's no-ops, since files are opened
    // by the engine and the module frames.
    bool init() override;
    int getVersion() override;
    // A new document window of the form; the arguments are not used.
    IVNLMDIChild* openFile(const QString& fileName, bool flag, const QString& text1,
                           const QString& text2) override;
    using KVXUtilityUiFacade::openFile;
    QString getRegionName() override;
    IVNLUIPluginFacadeManager* getUiPluginFacadeMgr() override;
    // The image-compare plug-in's name; nothing loads it.
    virtual QString plugInLibraryName();

    // IVNLUIPluginFacadeManager
    QList<IVNLUIPluginFacade*>* getUIPluginFacades() override;

    // The plug-in libraries in load order, by their names in the product ("ViewDeck.dll", "MatchDeck.dll").
    static QStringList pluginLibraryNames();
    // The shared object in the program folder that stands for a library name: "ViewDeck.dll" is
    // "<program folder>/libViewDeck.so".
    static QString pluginFilePath(const QString& libraryName);

    // The library of the last plug-in file found, loaded or not; null before any was found.
    QLibrary* lastLibrary() const { return m_lastLibrary; }
    // Unloads and deletes the libraries, newest first, and forgets their facades.
    void releasePlugins();

private:
    void loadUIPlugins();
    void loadUIPlugin(const QString& libraryName);
    QLibrary* libraryFor(const QString& path) const;

    QList<QLibrary*> m_libraries;
    QLibrary* m_lastLibrary = nullptr;
    QList<IVNLUIPluginFacade*> m_facades;
};
