#pragma once

#include "HarlLibExport.h"
#include "workspaces/shared/VNLAbstractNavigator.h"

class VNLTabBar;

// A navigator that shows its items as tabs on the side of the frame given by its position.
class HARLLIB_EXPORT VNLTabBarNavigator : public VNLAbstractNavigator
{
    Q_OBJECT

public:
    VNLTabBarNavigator(const QList<VNLFrameInfo>& items, IVNLNavigatorChangePlugin* plugin,
                       NaviPosition position);
    ~VNLTabBarNavigator() override;

    void setCurrentIndex(int index) override;
    void rebuild() override;

    VNLTabBar* tabBar() const { return m_tabBar; }
    // The room the tabs need along the bar: every tab's minimum length, where tabs shorter than
    // minTabLength all count with the longest of those short ones.
    static int tabExtent(const QList<int>& minimumLengths, int minTabLength);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Presses the tab at the current index, as the user would.
    void undoChoice() override;

private:
    void fitTabBar();

    VNLTabBar* m_tabBar;
};
