/*
 * Answers the facade's calls with constants: false, null, an empty text or nothing at all, apart
 * from init(), which succeeds, the version number and the region name. None of these calls uses
 * the main form; its pointer is only stored, copied and handed out by mainForm(). Calls can
 * therefore come in any order, and none of them changes a later answer.
 */
#include "KVXUtilityUiFacade.h"

KVXUtilityUiFacade::KVXUtilityUiFacade(IVNLMainForm* mainForm) : m_pMainForm(mainForm) {}

KVXUtilityUiFacade::KVXUtilityUiFacade(const KVXUtilityUiFacade& other)
    : IVNLUIFacade(other), m_pMainForm(other.m_pMainForm)
{
}

KVXUtilityUiFacade& KVXUtilityUiFacade::operator=(const KVXUtilityUiFacade& other)
{
    // Only the pointer is copied, so both facades then refer to the same main form, and assigning
    // a facade to itself changes nothing.
    m_pMainForm = other.m_pMainForm;
    return *this;
}

KVXUtilityUiFacade::~KVXUtilityUiFacade() = default;

bool KVXUtilityUiFacade::init()
{
    return true;
}

int KVXUtilityUiFacade::getVersion()
{
    return 1;
}

bool KVXUtilityUiFacade::login()
{
    return false;
}

bool KVXUtilityUiFacade::openFile(const QString&)
{
    return false;
}

IVNLMDIChild* KVXUtilityUiFacade::openFile(const QString&, bool, const QString&, const QString&)
{
    // Callers must be ready for null, including those that come through the main form's openFile,
    // which forwards to its facade.
    return nullptr;
}

QString KVXUtilityUiFacade::getRegionName()
{
    return QStringLiteral("KVXUtilityUiFacade");
}

void KVXUtilityUiFacade::newFile() {}

void KVXUtilityUiFacade::saveFile() {}

bool KVXUtilityUiFacade::openFileBySelectDialog()
{
    return false;
}

bool KVXUtilityUiFacade::openRecentFile(const QString&)
{
    return false;
}

bool KVXUtilityUiFacade::updateRecentFileList()
{
    return false;
}

bool KVXUtilityUiFacade::closeFile(const QString&)
{
    return false;
}

bool KVXUtilityUiFacade::close()
{
    return false;
}

void KVXUtilityUiFacade::save() {}

void KVXUtilityUiFacade::saveAs() {}

bool KVXUtilityUiFacade::needSave()
{
    // Matches setNeedSave, which ignores its argument: even after setNeedSave(true) the answer is
    // false.
    return false;
}

void KVXUtilityUiFacade::setNeedSave(const bool&) {}

bool KVXUtilityUiFacade::autoSave()
{
    return false;
}

void KVXUtilityUiFacade::clear() {}

QString KVXUtilityUiFacade::currentFileName()
{
    return QString();
}

bool KVXUtilityUiFacade::supportOpenFileBySuffix(const QString&) const
{
    return false;
}

bool KVXUtilityUiFacade::startActivateState()
{
    return false;
}

bool KVXUtilityUiFacade::stopActivateState()
{
    return false;
}

bool KVXUtilityUiFacade::refreshActivateState()
{
    return false;
}

IVNLUIPluginFacadeManager* KVXUtilityUiFacade::getUiPluginFacadeMgr()
{
    return nullptr;
}

void KVXUtilityUiFacade::reTranslate() {}
