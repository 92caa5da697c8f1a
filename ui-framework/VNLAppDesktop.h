#pragma once

#include "IVNLAppDesktop.h"
#include "VNLDeskTop.h"

#include <QDomDocument>

// The main window's desktop: the INI part plus the settings document ("WMTSetting.xml") and the colour
// document ("ColorSetting.xml"), all three in the desktop folder <dir>/<name>/. Default copies of the
// two documents ship in <program folder>/Desktop/DefaultDesktop/.
class VNLAppDesktop : public VNLDeskTop, public IVNLAppDesktop
{
public:
    VNLAppDesktop();
    ~VNLAppDesktop() override;

    QDomDocument getSettingDocument() override;
    QDomDocument getColorSettingDocument() override;
    QString getName() override;
    QString getPath() override;
    // Missing or broken files give empty documents; the INI keeps its memory when the folder has none.
    void load(const QString& name, const QString& dir) override;
    // Writes the three files whole, an XML document only when it has content; an empty dir, or a folder
    // that cannot be made, writes nothing.
    void save(const QString& name, const QString& dir) override;

    // The folder of the shipped defaults, ending with "/".
    static QString defaultFolder();
    // The desktop folder for a name under a directory, ending with "/".
    static QString desktopFolder(const QString& name, const QString& dir);

private:
    static bool hasContent(const QString& fileName);
    static QDomDocument readDocument(const QString& fileName);
    static void saveDocument(const QDomDocument& document, const QString& fileName);

    QDomDocument m_settingDocument;
    QDomDocument m_colorDocument;
    QString m_name;
    QString m_path;
};
