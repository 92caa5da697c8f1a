#pragma once

#include "KVXFrameworkExport.h"
#include "VNLWorkSpaceFrame.h"

class IVNLFrameFactory;

// The framework's workspace frame: a fixed URL, the first item chosen by the main form or the UI
// configuration, and module frames only from factories registered from outside.
class KVXFRAMEWORK_EXPORT KVXUtilityWorkSpaceFrame : public VNLWorkSpaceFrame
{
    Q_OBJECT

public:
    KVXUtilityWorkSpaceFrame();

    QString getFrameURL() override;
    // The main form's default item when it names one, else the UI configuration's.
    QString getDefaultItemName() override;
    // The workspace has no module frames of its own.
    void registerFrameFactory() override;

    // Adds a factory of child frames (the frame then owns it); false for null.
    bool registModuleFrameFactory(IVNLFrameFactory* factory);
    // The tool-bar widget of the current module frame, when its tool bar is a widget; else null.
    QWidget* getToolBarWidget();
};
