#pragma once

#include "KVXFrameworkExport.h"
#include "VNLMainForm.h"

class IVNLUIFacade;

// The family's main window: the framework's ribbon window with usage events when it opens and closes, the
// help-and-question service started after each login, the default UI facade and the application's title.
// The ribbon-building hooks do nothing here: a product main form overrides what it builds.
class KVXFRAMEWORK_EXPORT KVXUtilityMainForm : public VNLMainForm
{
    Q_OBJECT

public:
    KVXUtilityMainForm();
    ~KVXUtilityMainForm() override;

    // The frame item a workspace shows first; empty here (the UI configuration decides then).
    virtual QString getDefaultItem();
    // Left and right end of the help-and-question area for a vertical screen resolution, in pixels.
    virtual int getQAAppMinLeftLoc();
    virtual int getQAAppMaxRightLoc();

    static int qaMinLeftForDpi(qreal dpi);
    static int qaMaxRightForDpi(qreal dpi);

    QString getWindowTitle() override;
    void createActions() override;
    void createMenuFile() override;
    using VNLMainForm::createSystemButton;
    QAction* createSystemButton(const QIcon& icon, const QString& text, const QString& title) override;
    void createMainRibbonBar() override;
    void createQuickAccessBar() override;
    void createOptions() override;
    void createStatusBar() override;
    void updateMenus() override;
    void initUIFacade() override;
    // Forwards to the UI facade; null before initUIFacade has run.
    IVNLMDIChild* openFile(const QString& fileName, bool flag, const QString& text1,
                           const QString& text2) override;

    IVNLUIFacade* uiFacade() const { return m_pUiFacade; }

public slots:
    // Starts the help-and-question service again for the user now logged in.
    virtual void slotLoginFinished();

protected:
    void InitUserQALib();
    void FreeUserQALib();

private:
    IVNLUIFacade* m_pUiFacade = nullptr;
};
