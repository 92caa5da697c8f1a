/*
 * Provides a main window whose hooks for actions, menus and bars are mostly empty, with working
 * parts for login, usage events and opening files. The constructor connects to the engine, so a
 * finished login reaches slotLoginFinished, which starts the QA library for the current user if
 * the application supports it. openFile goes through the facade that initUIFacade creates, so that
 * call has to come first.
 */
#include "KVXUtilityMainForm.h"

#include "KVXCollector.h"
#include "KVXQAService.h"
#include "KVXUtilityApp.h"
#include "KVXUtilityUiFacade.h"
#include "hxBizEngine.h"
#include "hxUser.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

const qreal kBaseDpi = 96.0;

bool qaSupported()
{
    KVXUtilityApp* app = KVXUtilityApp::current();
    return app && app->isSupportQA();
}

void sendApplicationEvent(const QString& action)
{
    KVXCollector::getInstance()->sendEvent(QStringLiteral("Application"), action, {}, -1);
}

// The vertical logical resolution of the screen; the base resolution when there is no screen.
qreal screenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : kBaseDpi;
    return dpi > 0 ? dpi : kBaseDpi;
}

} // namespace

KVXUtilityMainForm::KVXUtilityMainForm() : VNLMainForm()
{
    if (KVXUtilityApp* app = KVXUtilityApp::current()) {
        if (hxBizEngine* engine = app->getBizEngine())
            connect(engine, &hxBizEngine::sigLoginFinished, this, &KVXUtilityMainForm::slotLoginFinished,
                    Qt::UniqueConnection);
    }
    sendApplicationEvent(QStringLiteral("Open"));
}

KVXUtilityMainForm::~KVXUtilityMainForm()
{
    // Freed while the window still exists, because InitUserQALib handed its window id to the
    // service.
    if (qaSupported())
        FreeUserQALib();
    sendApplicationEvent(QStringLiteral("Close"));
    // The window's list only points at its facades; this one is ours.
    if (m_pUiFacade) {
        // Taken off the list before the delete, since the list outlives this destructor and would
        // keep a dangling pointer.
        getUIFacadeList()->removeAll(m_pUiFacade);
        delete m_pUiFacade;
        m_pUiFacade = nullptr;
    }
}

QString KVXUtilityMainForm::getDefaultItem()
{
    return QString();
}

int KVXUtilityMainForm::qaMinLeftForDpi(qreal dpi)
{
    // Also guards the division below. The limit shrinks as the resolution grows: 96 gives 100, 144
    // gives 66 (66.67 cut off) and 192 gives 50.
    if (dpi <= 0)
        dpi = kBaseDpi;
    return int(kBaseDpi / dpi * 100);
}

int KVXUtilityMainForm::qaMaxRightForDpi(qreal dpi)
{
    // This limit grows with the resolution instead: 96 gives 130 and 144 gives 195.
    if (dpi <= 0)
        dpi = kBaseDpi;
    // Windows 7 and earlier drew a narrower caption (factor x 110); no such system here.
    return int(dpi / kBaseDpi * 130);
}

int KVXUtilityMainForm::getQAAppMinLeftLoc()
{
    return qaMinLeftForDpi(screenDpi());
}

int KVXUtilityMainForm::getQAAppMaxRightLoc()
{
    return qaMaxRightForDpi(screenDpi());
}

QString KVXUtilityMainForm::getWindowTitle()
{
    KVXUtilityApp* app = KVXUtilityApp::current();
    return app ? app->windowTitle() : QString();
}

void KVXUtilityMainForm::createActions() {}

void KVXUtilityMainForm::createMenuFile() {}

QAction* KVXUtilityMainForm::createSystemButton(const QIcon& icon, const QString& text, const QString& title)
{
    return VNLMainForm::createSystemButton(icon, text, title);
}

void KVXUtilityMainForm::createMainRibbonBar() {}

void KVXUtilityMainForm::createQuickAccessBar() {}

void KVXUtilityMainForm::createOptions() {}

void KVXUtilityMainForm::createStatusBar()
{
    VNLMainForm::createStatusBar();
}

void KVXUtilityMainForm::updateMenus() {}

void KVXUtilityMainForm::initUIFacade()
{
    // A second call replaces the facade instead of leaving the first one behind.
    if (m_pUiFacade) {
        getUIFacadeList()->removeAll(m_pUiFacade);
        delete m_pUiFacade;
    }
    m_pUiFacade = new KVXUtilityUiFacade(this);
    m_pUiFacade->init();
    // Listed only after init, so code that walks the list does not meet a facade that is not yet
    // set up.
    getUIFacadeList()->append(m_pUiFacade);
}

IVNLMDIChild* KVXUtilityMainForm::openFile(const QString& fileName, bool flag, const QString& text1,
                                           const QString& text2)
{
    // Null before initUIFacade has run, so callers must be ready for it.
    return m_pUiFacade ? m_pUiFacade->openFile(fileName, flag, text1, text2) : nullptr;
}

void KVXUtilityMainForm::slotLoginFinished()
{
    if (qaSupported())
        InitUserQALib();
}

void KVXUtilityMainForm::FreeUserQALib()
{
    KVXQAService::getInstance()->freeUserQALib();
}

void KVXUtilityMainForm::InitUserQALib()
{
    // A repeated login first drops what was set up for the previous one, then starts again with
    // the present user.
    FreeUserQALib();
    const int left = getQAAppMinLeftLoc();
    const int right = getQAAppMaxRightLoc();
    // Carries only a horizontal range, with top and height 0. At 144 dpi left is 66 and right is
    // 195, so the width is 129.
    const QRect area(left, 0, right - left, 0);
    KVXUtilityApp* app = KVXUtilityApp::current();
    // Without an application or a user, the name and password passed on are empty strings.
    hxUser* user = app ? app->getUser() : nullptr;
    // The service works on without a start: its answer changes nothing here.
    KVXQAService::getInstance()->InitUserQALib(winId(), area, user ? user->userName() : QString(),
                                               user ? user->password() : QString(),
                                               app ? app->productCode() : QString(), QString());
}
