#pragma once

#include "VNLFrameLayout.h"
#include "VNLNetScapeSplitter.h"

class QBoxLayout;
class QStackedLayout;
class VNLNormalFrameLayoutAnimate;

// One item at a time in a content stack, with the navigator on one side of it, optionally behind a
// splitter whose handle is 8 pixels wide.
class VNLNormalFrameLayout : public VNLFrameLayout
{
public:
    // Where the navigator stands.
    enum LayoutType : unsigned
    {
        NavigatorTop = 1,
        NavigatorBottom = 2,
        NavigatorLeft = 3,
        NavigatorRight = 4
    };

    VNLNormalFrameLayout(QWidget* frame, IVNLFrameNavigator* navigator, unsigned type, bool splitter);
    ~VNLNormalFrameLayout() override;

    void initLayout() override;
    // Shows the first widget of the list in place of the stack's content; the widget already shown (and
    // an empty list) changes nothing.
    void setWidgets(const QList<QWidget*>& widgets) override;
    // Appends to the box, when there is one.
    void addWidget(QWidget* widget) override;

    void setLayoutType(int type);
    unsigned layoutType() const { return m_type; }
    // The frame is about to change its current item.
    void prepareSwitch();

    QStackedLayout* stack() const { return m_stack; }
    VNLNetScapeSplitter* splitter() const { return m_splitterWidget; }
    // The widget that carries the stack.
    QWidget* content() const { return m_content; }

private:
    void releaseOldLayout();
    void fillBox(QBoxLayout* box, bool navigatorFirst);

    unsigned m_type = 0;
    bool m_splitter = false;
    QPointer<VNLNetScapeSplitter> m_splitterWidget;
    QStackedLayout* m_stack = nullptr;
    VNLNormalFrameLayoutAnimate* m_animate = nullptr;
    // Carries the stack so that the stack outlives every rebuild of the box and the splitter.
    QPointer<QWidget> m_content;
};
