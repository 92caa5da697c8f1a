#pragma once

#include "ContravaUICommonExport.h"

#include <QWidget>

// The body of the product's about box: product name and version, region, copyright, web site and service
// line, with three buttons that open the legal documents. Laid out at fixed positions; what lies below the
// region line moves down by the height the region text takes when wrapped.
class CONTRAVAUICOMMON_EXPORT ContravaAboutFrame : public QWidget
{
    Q_OBJECT

public:
    explicit ContravaAboutFrame(QWidget* parent = nullptr);

    // Resources of the three documents.
    static QString legalNoticeResource()
    {
        return QStringLiteral(":/new/prefix1/Resources/CopyRight.en.html");
    }
    static QString otherLicenseResource()
    {
        return QStringLiteral(":/new/prefix1/Resources/OpenSourceLicense.html");
    }
    static QString userLicenseResource() { return QStringLiteral(":/new/prefix1/Resources/License.en.html"); }

protected:
    void initFrame();
    void initPhoneNumber();
    QString productVersion();
    QString authorizedArea();
    QString homePage();
    QString hotLine();

protected slots:
    void onLegalNoticeSlot();
    void onOtherLicenseInfoSlot();
    void onUserLicenseAgreementSlot();

private:
    void showDocument(const QString& title, const QString& resource);
};
