#include "VNLNormalFrameLayout.h"

#include "VNLNetScapeSplitter.h"
#include "VNLNormalFrameLayoutAnimate.h"

#include <QBoxLayout>
#include <QStackedLayout>
#include <QToolBar>

#include <exception>
#include <utility>

namespace {
// Starting sizes of the splitter panes when the navigator does not say.
constexpr int kNavigatorSize = 200;
constexpr int kContentSize = 100000;
} // namespace

VNLNormalFrameLayout::VNLNormalFrameLayout(QWidget* frame, IVNLFrameNavigator* navigator, unsigned type,
                                           bool splitter)
    : VNLFrameLayout(frame, navigator), m_type(type), m_splitter(splitter)
{
    m_content = new QWidget(frame);
    m_content->hide();
    m_stack = new QStackedLayout();
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    m_content->setLayout(m_stack);
    m_animate = new VNLNormalFrameLayoutAnimate(m_stack, m_stack);
}

VNLNormalFrameLayout::~VNLNormalFrameLayout()
{
    // The navigator is the frame's, so it leaves the splitter first; the animation object is a child of
    // the stack, which goes with the content widget.
    releaseOldLayout();
    delete m_content;
}

void VNLNormalFrameLayout::releaseOldLayout()
{
    // The navigator and the content leave the old splitter first: they outlive it.
    if (m_splitterWidget) {
        if (m_navigator && m_navigator->parentWidget() == m_splitterWidget)
            m_navigator->setParent(m_frame);
        if (m_content && m_content->parentWidget() == m_splitterWidget)
            m_content->setParent(m_frame);
        delete m_splitterWidget;
    }
    delete m_layout;
    if (m_content)
        m_content->hide();
}

void VNLNormalFrameLayout::initLayout()
{
    releaseOldLayout();
    if (!m_frame)
        return;
    const bool vertical = m_type == NavigatorTop || m_type == NavigatorBottom;
    const bool horizontal = m_type == NavigatorLeft || m_type == NavigatorRight;
    QBoxLayout* box = nullptr;
    if (!m_navigator)
        box = new QVBoxLayout();
    else if (horizontal)
        box = new QHBoxLayout();
    else if (vertical)
        box = new QVBoxLayout();
    if (!box)
        return;
    m_layout = box;
    if (m_navigator && m_splitter) {
        m_splitterWidget = new VNLNetScapeSplitter(horizontal ? Qt::Horizontal : Qt::Vertical);
        m_splitterWidget->setHandleWidth(8);
    }
    setUpLayout(box);
    if (!m_navigator) {
        // Only the content, under the frame's tool bar.
        box->setSpacing(0);
        m_content->show();
        box->addWidget(m_content);
        return;
    }
    fillBox(box, m_type == NavigatorTop || m_type == NavigatorLeft);
}

void VNLNormalFrameLayout::fillBox(QBoxLayout* box, bool navigatorFirst)
{
    const int contentIndex = navigatorFirst ? 1 : 0;
    // Shown before they are placed: a splitter keeps a pane that arrives explicitly hidden collapsed.
    m_navigator->show();
    m_content->show();
    if (m_splitterWidget) {
        box->addWidget(m_splitterWidget);
        if (navigatorFirst)
            m_splitterWidget->addWidget(m_navigator);
        m_splitterWidget->addWidget(m_content);
        if (!navigatorFirst)
            m_splitterWidget->addWidget(m_navigator);
        m_splitterWidget->setStretchFactor(contentIndex, 1);
        // A splitter weighs its stretching panes by their current size, and an empty content has none
        // yet: start it large, and the navigator at its preferred size.
        const QSize hint = m_navigator->sizeHint();
        int navigatorSize = m_splitterWidget->orientation() == Qt::Horizontal ? hint.width() : hint.height();
        if (navigatorSize <= 0)
            navigatorSize = kNavigatorSize;
        QList<int> sizes{navigatorSize, kContentSize};
        if (!navigatorFirst)
            std::swap(sizes[0], sizes[1]);
        m_splitterWidget->setSizes(sizes);
    } else {
        if (navigatorFirst)
            box->addWidget(m_navigator);
        box->addWidget(m_content);
        if (!navigatorFirst)
            box->addWidget(m_navigator);
        box->setStretch(contentIndex, 1);
    }
}

void VNLNormalFrameLayout::setWidgets(const QList<QWidget*>& widgets)
{
    if (widgets.isEmpty())
        return;
    QWidget* first = widgets.first();
    if (m_stack->count() == 1 && m_stack->widget(0) == first)
        return;
    for (int i = m_stack->count() - 1; i >= 0; --i)
        delete m_stack->takeAt(i);
    m_animate->showWidget(first);
}

void VNLNormalFrameLayout::addWidget(QWidget* widget)
{
    if (m_layout && widget)
        m_layout->addWidget(widget);
}

void VNLNormalFrameLayout::setLayoutType(int type)
{
    if (static_cast<unsigned>(type) == m_type)
        return;
    m_type = static_cast<unsigned>(type);
    initLayout();
}

void VNLNormalFrameLayout::prepareSwitch()
{
    try {
        m_animate->capture();
    } catch (const std::exception&) {
        // A picture of the old item is a nicety: the switch goes on without it.
    }
}
