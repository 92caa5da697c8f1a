#pragma once

#include "IVNLFrameExtension.h"
#include "ViewDeckExport.h"

#include <QObject>

class IVNLUIService;
class QWidget;

// A frame extension of a UI plug-in: every hook does nothing; subclasses override what they contribute.
class VIEWDECK_EXPORT VNLFrameExtension : public QObject, public IVNLFrameExtension
{
    Q_OBJECT
    Q_INTERFACES(IVNLFrameExtension)

public:
    explicit VNLFrameExtension(IVNLUIService* owner);
    ~VNLFrameExtension() override;

    void registerFrameFactory(std::vector<IVNLFrameFactory*>& factories) override;
    void initActions(IVNLActionContainer* container) override;
    void initToolBar(IVNLToolBar* toolBar) override;
    void initPopupMenu(IVNLMenuBar* menuBar) override;
    void activate() override;
    void deactivate() override;

    // The owner's context; null without owner.
    void* getContext();
    // The owner's child frame of that name as a widget; null without owner or child.
    QWidget* getChildFrame(const QString& name);
    IVNLUIService* owner() const { return m_owner; }

protected:
    IVNLUIService* m_owner;
};
