/*
 * Drives the program from its command line to its exit. The constructor sorts the arguments into
 * members, and start() then decides whether this process is the first: a later one hands its file
 * to the running instance and ends, while the first one initialises, shows the viewer form and its
 * notices, and queues the file for the event loop. IsRuning() has to come before showViewerForm(),
 * because it makes the channel that connectHandOff() connects to the form. A compare request takes
 * a separate path, through slotRunCompare() to a second main form that is built once and kept.
 */
#include "ContravaApp.h"

#include "ContravaCrashNotice.h"
#include "ContravaInstanceChannel.h"
#include "ContravaMainForm.h"
#include "KVXRibbonStyle.h"

#include "KVXAppInfo.h"
#include "KVXCWLogin.h"
#include "KVXCollaborator.h"
#include "KVXCollector.h"
#include "KVXLog.h"
#include "KVXLoginManager.h"
#include "KVXNetwork.h"
#include "KVXUiConfig.h"
#include "VNLPaths.h"
#include "VNLRegistry.h"
#include "actions/HDHelpDocument.h"
#include "hxAutoLoginWorker.h"
#include "hxBizEngine.h"
#include "program/HDCrashHandler.h"

#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

namespace {

// Compared without regard to case, and its length of five characters is what parseArgument() cuts
// off to get at the address.
const QString kUrlPrefix = QStringLiteral("-url=");

// A warning over the window that leaves the start going on.
QMessageBox* openNotice(QWidget* window, const QString& name, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), text,
                                QMessageBox::Ok, window);
    box->setObjectName(name);
    // The box deletes itself once closed, so a caller must not keep the returned pointer beyond
    // that.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->open();
    return box;
}

} // namespace

ContravaApp::ContravaApp(int& argc, char** argv, int flags) : KVXUtilityApp(argc, argv, flags)
{
    // Comes before the settings read at the end of this constructor, since the settings hang on
    // these names.
    setIdentityNames();
    // After the base: it has taken Qt's own options out of the list.
    QStringList arguments;
    // argc is a reference, so the loop sees the count as the base constructor left it; index 0 is
    // the program's name.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = parseArguments(arguments);
    m_sServerUrl = line.serverUrl;
    m_sFileToOpen = line.file;
    // The log opens only in run(): the refusals are written there too, and shown.
    m_refusedUrls = line.refusedUrls;
    for (const QString& url : m_refusedUrls)
        qWarning("Contrava: server address %s refused: only https, or http to this machine.",
                 qPrintable(url));
    m_unknownOptions = line.unknownOptions;
    for (const QString& option : m_unknownOptions)
        qWarning("Contrava: unknown option %s ignored.", qPrintable(option));
    // A stored account wins over the built-in default. Without a login manager no account is set.
    if (KVXCWLogin* login = KVXCollaborator::getInstance()->loginManager())
        login->setCompanyAccount(
            VNLRegistry::readString(QString(), companyAccountSetting(), defaultCompanyAccount()));
}

ContravaApp::~ContravaApp()
{
    // The compare form is owned through a raw pointer. It is deleted here, while the QApplication
    // base still exists, as widgets may not outlive it.
    delete m_pCompareMainForm;
}

void ContravaApp::setIdentityNames()
{
    setOrganizationName(VNLRegistry::organization());
    setApplicationName(VNLRegistry::application());
}

ContravaApp::ArgumentKind ContravaApp::parseArgument(const QString& argument, QString& serverUrl,
                                                     QString& file)
{
    // Both outputs are cleared first, so a caller that reuses its strings does not see the values
    // of the previous argument.
    serverUrl.clear();
    file.clear();
    if (argument.isEmpty())
        return NoArgument;
    // A file whose name begins with a dash is taken for an option; written as "./-name" it is
    // recognised as a file.
    if (!argument.startsWith(QLatin1Char('-'))) {
        file = argument;
        return FileArgument;
    }
    if (!argument.startsWith(kUrlPrefix, Qt::CaseInsensitive))
        return UnknownOption;
    serverUrl = argument.mid(kUrlPrefix.size());
    // "-url=" alone keeps the configured address.
    if (serverUrl.isEmpty() || isAcceptedServerUrl(serverUrl))
        return ServerAddress;
    // serverUrl still holds the refused text here, which parseArguments() collects for the notice.
    // A caller has to look at the returned kind before using the address.
    return RefusedServerAddress;
}

ContravaApp::CommandLine ContravaApp::parseArguments(const QStringList& arguments)
{
    CommandLine line;
    for (const QString& argument : arguments) {
        QString url, file;
        switch (parseArgument(argument, url, file)) {
        case ServerAddress:
            // The last accepted address wins. A bare "-url=" counts as accepted and empties an
            // earlier address, which brings back the configured one; a refused address leaves the
            // earlier one standing.
            line.serverUrl = url;
            break;
        case RefusedServerAddress:
            line.refusedUrls << url;
            break;
        // Further files are dropped without a notice: "a.doc b.doc" opens a.doc.
        case FileArgument:
            // One file opens, as from the desktop.
            if (line.file.isEmpty())
                line.file = file;
            break;
        case UnknownOption:
            line.unknownOptions << argument;
            break;
        case NoArgument:
            break;
        }
    }
    return line;
}

QMessageBox* ContravaApp::showRefusedUrls(QWidget* window, const QStringList& urls)
{
    if (urls.isEmpty())
        return nullptr;
    const QString text =
        tr("The server address %1 given on the command line was not used: only an https address, or an "
           "http address on this computer, is accepted.")
            .arg(urls.join(QStringLiteral(", ")));
    return openNotice(window, QStringLiteral("refusedServerAddress"), text);
}

QMessageBox* ContravaApp::showUnknownOptions(QWidget* window, const QStringList& options)
{
    if (options.isEmpty())
        return nullptr;
    const QString names = options.join(QStringLiteral(", "));
    // Two whole sentences rather than one put together from parts, so that singular and plural can
    // each be translated. The empty list has already returned above.
    const QString text =
        options.size() == 1
            ? tr("The option %1 given on the command line is not known to the program and was ignored.")
                  .arg(names)
            : tr("The options %1 given on the command line are not known to the program and were ignored.")
                  .arg(names);
    return openNotice(window, QStringLiteral("unknownOption"), text);
}

// Both conditions must hold: an https address with a name or password in front of its host is
// refused although its scheme would pass.
bool ContravaApp::isAcceptedServerUrl(const QString& url)
{
    // The rule of the downloaded configuration's address; an address with credentials in it is no server's.
    return QUrl(url).userInfo().isEmpty() && KVXUiConfig::isTrustedServerUrl(url);
}

QString ContravaApp::productCode()
{
    return QStringLiteral("HARLDIFFER");
}

QString ContravaApp::productNumber()
{
    return QStringLiteral("-106002");
}

QString ContravaApp::productShortVersion()
{
    return QStringLiteral("2.1");
}

QString ContravaApp::appName()
{
    return QStringLiteral("HarlDiffer");
}

QString ContravaApp::productCategory()
{
    return QStringLiteral("Harlo");
}

QString ContravaApp::windowTitle()
{
    return appName();
}

QString ContravaApp::GATrackingId()
{
    return QStringLiteral("UA-106002-21");
}

bool ContravaApp::isSupportLog()
{
    return true;
}

bool ContravaApp::isSupportQA()
{
    return false;
}

bool ContravaApp::isSupportCollection(KVXCollector::CollectorType& type)
{
    type = KVXCollector::AllCollectorType;
    return true;
}

KVXUtilityMainForm* ContravaApp::CreateMainForm()
{
    return new ContravaMainForm;
}

QString ContravaApp::iconPath()
{
    return KVXAppInfo::getInstance()->appInfoData(ImagesPath) + QStringLiteral("HarlDiffer/app.ico");
}

// With onlyIfPresent a missing icon file leaves the current icon alone; without it the icon is
// replaced whether or not the file is there.
void ContravaApp::applyIcon(bool onlyIfPresent)
{
    const QString path = iconPath();
    if (!onlyIfPresent || fileExists(path))
        setWindowIcon(QIcon(path));
}

bool ContravaApp::IsRuning()
{
    if (KVXUtilityApp::IsRuning())
        return true;
    // We hold the lock: the hand-off channel is ours.
    if (!m_pChannel) {
        // Made once and kept, so a repeated call does not set up a second listener. The channel is
        // a child of this object and is deleted with it. A listen that fails is logged by the
        // channel and does not stop the start.
        m_pChannel = new ContravaInstanceChannel(this);
        m_pChannel->listen(ContravaInstanceChannel::serverName(appName()));
    }
    return false;
}

// A start that ends early skips both the event loop and finish(), and its nonzero result is
// returned as it is.
int ContravaApp::run()
{
    const int started = start();
    if (started != 0)
        return started;
    return finish(exec());
}

int ContravaApp::start()
{
    applyIcon(true);
    // Asked before InitApp(), so a second process hands over its file without initialising the
    // application. It returns -1 even when the hand-off succeeded, because there is no loop to
    // run.
    if (IsRuning()) {
        slotActiveCurrentWind();
        return -1;
    }
    if (!InitApp())
        return -1;
    for (const QString& url : m_refusedUrls)
        KVXLog::logError(
            QStringLiteral("Server address %1 refused: only https, or http to this machine.").arg(url));
    for (const QString& option : m_unknownOptions)
        KVXLog::logError(QStringLiteral("Unknown command-line option %1 ignored.").arg(option));
    if (isRunFirstly())
        KVXCollector::getInstance()->sentUtm(getUtmSource());
    hxBizEngine* engine = getBizEngine();

    auto* style = new KVXRibbonStyle;
    style->setTheme(8);
    // QApplication takes ownership of the style, so it is not deleted here. Style and font are in
    // place before the viewer form is shown.
    setStyle(style);
    QFont font = QApplication::font();
    font.setPixelSize(12);
    setFont(font);

    showViewerForm();
    // The notices come after showViewerForm() because they open over the main form. None of them
    // blocks, so up to three boxes can be open at once.
    ContravaCrashNotice::show(getMainForm(), takeUnreadCrashReport());
    showRefusedUrls(getMainForm(), m_refusedUrls);
    showUnknownOptions(getMainForm(), m_unknownOptions);
    // Once the event loop runs: a window closed while the file opens then ends the program, as any
    // close of the last window does (Qt quits only from within its loop).
    if (!m_sFileToOpen.isEmpty()) {
        // The lambda holds its own copy of the path. The engine is the context object as well: if
        // it is destroyed before the loop delivers the call, the call is dropped.
        const QString file = m_sFileToOpen;
        QMetaObject::invokeMethod(
            engine, [engine, file]() { engine->slotOpenFile(file); }, Qt::QueuedConnection);
    }
    // This connection goes by name and is checked at run time, so a renamed signal or slot would
    // still compile and then fail with no more than a warning. It is made before the worker
    // starts, so a login request raised from then on finds its slot.
    connect(engine, SIGNAL(sigNeedLogin()), this, SLOT(slotLoginPrompt()));
    (new hxAutoLoginWorker)->runInThread();
    return 0;
}

void ContravaApp::showViewerForm()
{
    // If the main form is of another type, nothing below happens: no window is shown, hand-offs
    // are not connected and help gets no viewer.
    auto* form = qobject_cast<ContravaMainForm*>(getMainForm());
    if (!form)
        return;
    form->initialize(exePath());
    form->setWindowIcon(QIcon(iconPath()));
    static_cast<IVNLMainForm*>(form)->openFile(QString(), false, QString(), QString());
    form->showMaximized();
    setWindowIcon(QIcon(iconPath()));
    connectHandOff(form);
    // Help's PDF opens in a tab of this window when the desktop has no program for it.
    QPointer<ContravaMainForm> viewer(form);
    // The callback can outlive the form, so it holds a QPointer, which turns null when the form is
    // deleted. It then returns false to report that nothing was shown.
    HDHelpDocument::setOwnViewer([viewer](const QString& path) {
        if (!viewer)
            return false;
        viewer->showFileInViewer(path);
        return true;
    });
}

void ContravaApp::connectHandOff(ContravaMainForm* form)
{
    // The channel does not exist until IsRuning() has found this process to be the first, so an
    // earlier call connects nothing. Calling this twice for the same form would deliver each path
    // to it twice.
    if (!m_pChannel)
        return;
    // The viewer form answers: the channel replies to the sender once the form has handled the path.
    connect(m_pChannel, &ContravaInstanceChannel::handOff, form, &ContravaMainForm::receiveHandOff,
            Qt::DirectConnection);
}

int ContravaApp::finish(int loopResult)
{
    // The callback refers to the viewer form, so it is taken back before FreeApp(). The loop's
    // result passes through unchanged.
    HDHelpDocument::setOwnViewer({});
    FreeApp();
    KVXNetwork::delInstance();
    return loopResult;
}

void ContravaApp::slotLoginPrompt()
{
    KVXLoginManager::getInstance()->loginPrompt(KVXLaunchSignUpPage);
}

// An empty path stays empty and asks the other instance just to come forward. With a file,
// "docs/a.doc" given in /work is sent as /work/docs/a.doc.
void ContravaApp::slotActiveCurrentWind()
{
    // The running instance has another working folder: it gets the path in full.
    const QString path = m_sFileToOpen.isEmpty() ? QString() : QFileInfo(m_sFileToOpen).absoluteFilePath();
    // Blocks this process for up to handOffTimeoutMs(), five seconds. A failure gives a warning
    // and nothing more; start() ends the process either way.
    if (!ContravaInstanceChannel::send(ContravaInstanceChannel::serverName(appName()), path,
                                       handOffTimeoutMs()))
        qWarning("Contrava: the running instance did not answer.");
}

ContravaMainForm* ContravaApp::compareMainForm()
{
    if (m_pCompareMainForm)
        return m_pCompareMainForm;
    const QString icon = iconPath();
    setWindowIcon(QIcon(icon));
    // The cast is unchecked and relies on CreateMainForm() making a ContravaMainForm; an override
    // that returns another type would break it.
    auto* form = static_cast<ContravaMainForm*>(CreateMainForm());
    // The mode has to be set before initialize().
    form->setMode(QStringLiteral("COMPARE"));
    form->initialize(exePath());
    form->setWindowIcon(QIcon(icon));
    form->setWindowTitle(QStringLiteral("Compare"));
    // Each request adds a document: as tabs, every comparison stays reachable and can be closed.
    form->showDocumentsAsTabs();
    m_pCompareMainForm = form;
    return form;
}

void ContravaApp::slotRunCompare(const QString& file1, const QString& file2)
{
    ContravaMainForm* form = compareMainForm();
    // The empty path adds a document window without a file. The two file names follow with
    // sigCompare, emitted last so that the window is up when the receivers run.
    static_cast<IVNLMainForm*>(form)->openFile(QString(), false, QString(), QString());
    form->showNormal();
    // The request comes from the viewer window, which is in front: the comparison must not open behind it.
    form->raise();
    form->activateWindow();
    emit sigCompare(file1, file2);
}
