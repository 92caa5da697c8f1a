#pragma once

#include "IKVXSingleton.h"
#include "KVXFrameworkExport.h"
#include "KVXXMLDocument.h"

#include <QList>

class hxBaseAction;
class KVXUiConfig;
extern template class IKVXSingleton<KVXUiConfig>;

// The product's UI configuration, which the family's server can replace without a release: the server
// address, the privacy-policy check, its version, the default frame and, per frame, display flags and
// custom actions. "UiConfig.xml" is a zip archive holding one XML entry; the copy in the data folder (a
// download) is preferred to the shipped one. Loaded once, at the first getInstance; a newer document
// stored during a run is used from the next start on.
class KVXFRAMEWORK_EXPORT KVXUiConfig : public KVXXMLDocument, public IKVXSingleton<KVXUiConfig>
{
    friend class IKVXSingleton<KVXUiConfig>;

public:
    QString version() const;
    QString server() const;
    bool isCheckGDPR() const;
    // "name" of the first "KVXFrame" element; empty when there is none.
    QString defaultItemName() const;
    // The first "KVXFrame" of that name with its three flags; false (outputs untouched) when there is none.
    bool findFrame(const QString& name, VNLXMLNode& frame, bool& showGroupName, bool& showActionName,
                   bool& showTooltips) const;
    // One action per "KVXAction" element below frame; those that cannot be made are logged and skipped.
    // Whether actions is not empty afterwards.
    bool createActions(const VNLXMLNode& frame, QList<hxBaseAction*>& actions) const;
    // An action of a registered action class, configured from the element; null otherwise.
    hxBaseAction* createAction(const VNLXMLNode& element) const;
    QString productImagesPath() const;
    // Stores a downloaded document (well-formed XML with a declaration) for the next start.
    bool saveText(const QString& xmlText);
    // Packs an XML file as the data folder's "UiConfig.xml" archive, replacing the old one in one step.
    bool storeFile(const QString& xmlFile);

    // Whether a configured server address may receive logins: https, or any scheme on a loopback host.
    static bool isTrustedServerUrl(const QString& url);

private:
    KVXUiConfig();
    ~KVXUiConfig();
    void load(const QString& archive);
    QString rootAttribute(const QString& name, const QString& defaultValue = QString()) const;
};
