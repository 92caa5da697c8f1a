#include "VNLAppDesktop.h"

#include "VNLFrameworkConsts.h"
#include "VNLMemIniFile.h"
#include "VNLPaths.h"
#include "VNLXMLFile.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

VNLAppDesktop::VNLAppDesktop() = default;

VNLAppDesktop::~VNLAppDesktop() = default;

QDomDocument VNLAppDesktop::getSettingDocument()
{
    return m_settingDocument;
}

QDomDocument VNLAppDesktop::getColorSettingDocument()
{
    return m_colorDocument;
}

QString VNLAppDesktop::getName()
{
    return m_name;
}

QString VNLAppDesktop::getPath()
{
    return m_path;
}

QString VNLAppDesktop::defaultFolder()
{
    return exePath() + g_sDesktopFolder + g_sDesktopSeparator + g_sDefaultDesktop + g_sDesktopSeparator;
}

QString VNLAppDesktop::desktopFolder(const QString& name, const QString& dir)
{
    // "/" stays the separator: on this system it is the one that makes folders.
    QString folder = includeTrailingPathDelimiter(dir);
    if (!name.isEmpty())
        folder += name + g_sDesktopSeparator;
    return folder;
}

void VNLAppDesktop::load(const QString& name, const QString& dir)
{
    m_name = name;
    m_path = dir.isEmpty() ? exePath() : dir;
    const QString defaults = defaultFolder();
    const QString folder = desktopFolder(name, dir);

    const QString iniName = folder + g_sDesktopIni;
    if (fileExists(iniName))
        m_iniFile->rename(iniName, true);

    // A first start copies the shipped settings into the desktop folder; when that cannot be done the
    // shipped copy is read, so the user still starts from the defaults. An empty file, which earlier
    // versions left when nothing was shipped, counts as none.
    const QString settingName = folder + g_sWMTSettingFile;
    const QString defaultSetting = defaults + g_sWMTSettingFile;
    if (!hasContent(settingName) && hasContent(defaultSetting) && QDir().mkpath(folder))
        copyFile(defaultSetting, settingName, true);
    m_settingDocument = readDocument(hasContent(settingName) ? settingName : defaultSetting);

    const QString colorName = folder + g_sColorSettingFile;
    m_colorDocument = readDocument(hasContent(colorName) ? colorName : defaults + g_sColorSettingFile);
}

bool VNLAppDesktop::hasContent(const QString& fileName)
{
    return QFileInfo(fileName).size() > 0;
}

QDomDocument VNLAppDesktop::readDocument(const QString& fileName)
{
    // Neither the desktop nor the program folder holding a document is no fault: it starts empty.
    return hasContent(fileName) ? loadXMLDocument(fileName) : QDomDocument();
}

void VNLAppDesktop::saveDocument(const QDomDocument& document, const QString& fileName)
{
    // A document without content would be an empty file, which no later start could read.
    if (!document.documentElement().isNull())
        saveXMLDocument(document, fileName);
}

void VNLAppDesktop::save(const QString& name, const QString& dir)
{
    if (dir.isEmpty())
        return;
    const QString folder = desktopFolder(name, dir);
    if (!QDir().mkpath(folder)) {
        qDebug().noquote() << "Create Dir Failed: " + folder;
        return;
    }
    m_iniFile->rename(folder + g_sDesktopIni, false);
    m_iniFile->updateFile();
    saveDocument(m_settingDocument, folder + g_sWMTSettingFile);
    saveDocument(m_colorDocument, folder + g_sColorSettingFile);
}
