#pragma once

#include "IVNLFrameLayout.h"

#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <vector>

class IVNLFrameNavigator;
class QToolBar;

// Base of the frame layouts: the frame widget, its navigator and the box layout installed on the frame.
class VNLFrameLayout : public IVNLFrameLayout
{
public:
    VNLFrameLayout(QWidget* frame, IVNLFrameNavigator* navigator);
    ~VNLFrameLayout() override;

    // Margins 0, spacing 1, the layout installed on a frame that has none, a widget tool bar on top (of the
    // frame's own layout when it had one).
    void initLayout() override;
    // No layout state is stored.
    void loadState() override {}
    void saveState() override {}

    virtual bool acceptItem(const QString& itemName);
    virtual void setLayoutOption(int option);
    virtual void refreshLayout();

    QWidget* frame() const { return m_frame; }
    QWidget* navigator() const { return m_navigator; }
    QLayout* layout() const { return m_layout; }
    int layoutOption() const { return m_option; }

    // The frame's tool bar widget when the frame's tool bar is a widget tool bar, else null.
    static QToolBar* frameToolBarWidget(QWidget* frame);

protected:
    // The base set-up on the given box layout.
    void setUpLayout(QLayout* layout);

    QPointer<QWidget> m_frame;
    int m_option = 0;
    QPointer<QWidget> m_navigator;
    std::vector<QWidget*> m_widgets;
    QPointer<QLayout> m_layout;
};
