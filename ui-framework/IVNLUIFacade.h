/*
 * Drives the documents of one region of the application: creating, opening, saving and closing
 * files, tracking unsaved changes and switching the active state. The main window keeps a list of
 * such facades and finds one by region name or file suffix.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class IVNLMDIChild;
class IVNLUIPluginFacadeManager;

class __attribute__((visibility("default"))) IVNLUIFacade
{
public:
    virtual ~IVNLUIFacade() {}
    virtual bool init() = 0;
    virtual int getVersion() = 0;
    virtual bool login() = 0;
    virtual bool openFile(const QString& fileName) = 0;
    /* Returns the document window, where the one-argument overload reports only success or
       failure. */
    virtual IVNLMDIChild* openFile(const QString& fileName, bool flag, const QString& text1,
                                   const QString& text2) = 0;
    virtual QString getRegionName() = 0;
    virtual void newFile() = 0;
    virtual void saveFile() = 0;
    virtual bool openFileBySelectDialog() = 0;
    virtual bool openRecentFile(const QString& fileName) = 0;
    virtual bool updateRecentFileList() = 0;
    virtual bool closeFile(const QString& fileName) = 0;
    virtual bool close() = 0;
    virtual void save() = 0;
    virtual void saveAs() = 0;
    virtual bool needSave() = 0;
    /* The flag is a const reference; an override must repeat that exact type, or the class stays
       abstract. */
    virtual void setNeedSave(const bool& needSave) = 0;
    virtual bool autoSave() = 0;
    virtual void clear() = 0;
    virtual QString currentFileName() = 0;
    /* The only const operation here; an override without const does not replace it. */
    virtual bool supportOpenFileBySuffix(const QString& suffix) const = 0;
    virtual bool startActivateState() = 0;
    virtual bool stopActivateState() = 0;
    virtual bool refreshActivateState() = 0;
    virtual IVNLUIPluginFacadeManager* getUiPluginFacadeMgr() = 0;
    virtual void reTranslate() = 0;
};

Q_DECLARE_INTERFACE(IVNLUIFacade, "IVNLUIFacade")
