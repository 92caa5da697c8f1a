/*
 * Declares a stand-alone implementation of the facade interface that can be created with nothing
 * but a main form pointer. Its operations are overrides, so callers work through IVNLUIFacade and
 * need not know which facade is behind it. That pointer is the only state the class adds, and
 * copies share it.
 */
#pragma once

#include "IVNLUIFacade.h"
#include "KVXFrameworkExport.h"

class IVNLMainForm;

// The main window's default UI facade: every operation does nothing and answers "no". A product that
// opens documents supplies a facade of its own.
class KVXFRAMEWORK_EXPORT KVXUtilityUiFacade : public IVNLUIFacade
{
public:
    // The pointer is stored unchecked, so mainForm() returns null if null was passed in.
    explicit KVXUtilityUiFacade(IVNLMainForm* mainForm);
    KVXUtilityUiFacade(const KVXUtilityUiFacade& other);
    KVXUtilityUiFacade& operator=(const KVXUtilityUiFacade& other);
    ~KVXUtilityUiFacade() override;

    bool init() override;
    int getVersion() override;
    bool login() override;
    bool openFile(const QString& fileName) override;
    IVNLMDIChild* openFile(const QString& fileName, bool flag, const QString& text1,
                           const QString& text2) override;
    QString getRegionName() override;
    void newFile() override;
    void saveFile() override;
    bool openFileBySelectDialog() override;
    bool openRecentFile(const QString& fileName) override;
    bool updateRecentFileList() override;
    bool closeFile(const QString& fileName) override;
    bool close() override;
    void save() override;
    void saveAs() override;
    bool needSave() override;
    void setNeedSave(const bool& needSave) override;
    bool autoSave() override;
    void clear() override;
    QString currentFileName() override;
    bool supportOpenFileBySuffix(const QString& suffix) const override;
    bool startActivateState() override;
    bool stopActivateState() override;
    bool refreshActivateState() override;
    IVNLUIPluginFacadeManager* getUiPluginFacadeMgr() override;
    void reTranslate() override;

    IVNLMainForm* mainForm() const { return m_pMainForm; }

private:
    // Not owned: the destructor leaves the form alone, so whoever uses mainForm() must make sure
    // that the form still exists.
    IVNLMainForm* m_pMainForm;
};
