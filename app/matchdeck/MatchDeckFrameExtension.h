#pragma once

#include "IVNLFrameExtension.h"

#include <QObject>

class IVNLUIService;

// What the compare plug-in adds to a workspace frame: the factory of its "COMPARE" item, after the
// frame's own factories. It brings no actions, tool bar or menu entries of its own: the compare frames
// make theirs.
class MatchDeckFrameExtension : public QObject, public IVNLFrameExtension
{
    Q_OBJECT
    Q_INTERFACES(IVNLFrameExtension)

public:
    explicit MatchDeckFrameExtension(IVNLUIService* service);

    void registerFrameFactory(std::vector<IVNLFrameFactory*>& factories) override;
    void initActions(IVNLActionContainer*) override {}
    void initToolBar(IVNLToolBar*) override {}
    void initPopupMenu(IVNLMenuBar*) override {}
    void activate() override {}
    void deactivate() override {}

private:
    IVNLUIService* m_service = nullptr;
};
