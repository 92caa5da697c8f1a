#pragma once

#include "KVXUtilityApp.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class ContravaInstanceChannel;
class ContravaMainForm;
class QMessageBox;

// The Contrava program's application object: the product's identity for the framework, the command line
// (a server address with "-url=" and a file to open; any other option is named and ignored), the start-up
// sequence, the hand-off of a file to an instance already running, and the compare window.
//
// The hand-off: the instance that holds the single-instance lock listens on a ContravaInstanceChannel; its
// handOff(path) signal is connected (direct) to the viewer form's slot receiveHandOff(QString), which passes
// a non-empty path to the engine and brings the window forward (restoring it when minimised). The compare
// window is a ContravaMainForm whose mode is set with setMode("COMPARE") before initialize().
class ContravaApp : public KVXUtilityApp
{
    Q_OBJECT
public:
    // What one command-line argument is.
    enum ArgumentKind : int
    {
        NoArgument = 0,
        ServerAddress,        // "-url=<address>" with an address we send logins to
        RefusedServerAddress, // "-url=<address>" with any other address: ignored
        FileArgument,         // anything else: the file to open
        UnknownOption         // any other argument starting with "-": named, ignored
    };
    // What the whole command line asks for, its arguments in any order.
    struct CommandLine
    {
        QString serverUrl; // empty: the configured one
        QString file;
        QStringList refusedUrls;
        QStringList unknownOptions;
    };

    ContravaApp(int& argc, char** argv, int flags = ApplicationFlags);
    ~ContravaApp() override;

    // Identity and switches.
    QString productCode() override;
    QString productNumber() override;
    QString productShortVersion() override;
    int run() override;
    QString appName() override;
    QString productCategory() override;
    QString windowTitle() override;
    QString GATrackingId() override;
    bool isSupportLog() override;
    bool isSupportQA() override;
    bool isSupportCollection(KVXCollector::CollectorType& type) override;

    // run() in its three stages, for whoever drives the start-up without the program's own loop:
    // start() is everything before the event loop (0 when the loop may run, -1 otherwise), finish() what
    // follows it; run() is start(), exec(), finish().
    int start();
    int finish(int loopResult);

    // True when another instance holds the single-instance lock. Otherwise this instance takes the lock
    // and listens for hand-offs.
    bool IsRuning() override;

    // The compare window, made on first use.
    ContravaMainForm* compareMainForm();
    // The window a compare request shows, if one was made; never creates it.
    ContravaMainForm* currentCompareMainForm() const { return m_pCompareMainForm; }
    // The hand-off listener of this instance; null until IsRuning() took the lock.
    ContravaInstanceChannel* instanceChannel() const { return m_pChannel; }
    // Makes the form the receiver of hand-offs (run does this for the viewer form).
    void connectHandOff(ContravaMainForm* form);

    QString fileToOpen() const { return m_sFileToOpen; }
    QString serverUrlOverride() const { return m_sServerUrl; }

    // The rule for one argument: "-url=" (any letter case) followed by an address, another "-" option, else a
    // file path.
    static ArgumentKind parseArgument(const QString& argument, QString& serverUrl, QString& file);
    // The arguments after the program's name: the server address of the last accepted "-url=", the first
    // file, every address refused and every option not known.
    static CommandLine parseArguments(const QStringList& arguments);
    // Tells, over the window and without holding the caller, that the addresses were not used; null when
    // none was refused.
    static QMessageBox* showRefusedUrls(QWidget* window, const QStringList& urls);
    // The same for options the program does not know.
    static QMessageBox* showUnknownOptions(QWidget* window, const QStringList& options);
    // Logins, tokens and feedback may go to an https address, or to http on this machine only.
    static bool isAcceptedServerUrl(const QString& url);
    // The names the settings and the data folder hang on; set by main before anything reads them.
    static void setIdentityNames();
    // The product's company account for the collaboration login.
    static QString companyAccountSetting() { return QStringLiteral("Account/CompanyAccount"); }
    static QString defaultCompanyAccount() { return QStringLiteral("service@contrava.invalid"); }
    // How long a second start waits for the running instance before it gives up.
    static int handOffTimeoutMs() { return 5000; }
    // The application icon: the images folder + "HarlDiffer/app.ico".
    static QString iconPath();

signals:
    // The compare request, for the compare plug-in of the "COMPARE" window.
    void sigCompare(QString file1, QString file2);

public slots:
    // The login window at its sign-up page.
    void slotLoginPrompt();
    // Hands the file to open over to the running instance.
    void slotActiveCurrentWind();
    // Shows the compare window with one more document window in it, then emits sigCompare.
    void slotRunCompare(const QString& file1, const QString& file2);

protected:
    KVXUtilityMainForm* CreateMainForm() override;

private:
    void applyIcon(bool onlyIfPresent);
    void showViewerForm();

    QString m_sFileToOpen;
    QStringList m_refusedUrls;
    QStringList m_unknownOptions;
    ContravaMainForm* m_pCompareMainForm = nullptr;
    ContravaInstanceChannel* m_pChannel = nullptr;
};
