#pragma once

#include "IVNLFrameExtension.h"

#include <QList>

// The frame extension a frame gets from a document's plug-ins: every call reaches the extensions of all
// plug-ins, in plug-in order. It does not own them; they belong to their plug-ins.
class VNLFrameExtensionList : public IVNLFrameExtension
{
public:
    VNLFrameExtensionList();
    ~VNLFrameExtensionList() override;

    void append(IVNLFrameExtension* extension);
    int count() const { return m_extensions.size(); }
    IVNLFrameExtension* at(int index) const { return m_extensions.value(index); }

    void registerFrameFactory(std::vector<IVNLFrameFactory*>& factories) override;
    void initActions(IVNLActionContainer* container) override;
    void initToolBar(IVNLToolBar* toolBar) override;
    void initPopupMenu(IVNLMenuBar* menuBar) override;
    void activate() override;
    void deactivate() override;

private:
    QList<IVNLFrameExtension*> m_extensions;
};
