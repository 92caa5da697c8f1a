#pragma once

#include "ContravaUICommonExport.h"
#include "hxBaseAction.h"

class VNLActionContainer;
class QWidget;

// The ribbon command base of the compare workspaces and of the viewer plug-in's view commands. A command
// of this family is known in its container by its caption, which it answers as its name.
class CONTRAVAUICOMMON_EXPORT HDBaseAction : public hxBaseAction
{
    Q_OBJECT

public:
    // Sets the caption, adds the command to the container (which owns it from then on) and gives its
    // QAction the icon of the file.
    HDBaseAction(const QString& caption, const QString& iconFile, VNLActionContainer* container,
                 QWidget* parent);
    ~HDBaseAction() override;

    QString getName() const override;
    QWidget* parentWidget() const { return m_parent; }
    // The parent of the command's dialogs: the application's main window, else the parent's window.
    QWidget* dialogOwner() const;

protected:
    // Not owned: the widget the command works for (a frame, usually).
    QWidget* m_parent = nullptr;
};
