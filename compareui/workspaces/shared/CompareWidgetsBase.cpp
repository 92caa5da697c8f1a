/*
 * Arranges two file views in a row above an overlay and switches either part on or off. The
 * derived constructor must call layOutViews first, since the switches and queries use the pointers
 * it sets without a null check.
 */
#include "workspaces/shared/CompareWidgetsBase.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

CompareWidgetsBase::CompareWidgetsBase(QWidget* parent) : QWidget(parent)
{
    // The title names the workspace's dock in the frame.
    setWindowTitle(QStringLiteral("Compare"));
}

CompareWidgetsBase::~CompareWidgetsBase() = default;

void CompareWidgetsBase::layOutViews(QWidget* view1, QWidget* view2, QWidget* overlay)
{
    m_overlay = overlay;
    m_sideBySide = new QWidget(this);
    auto* row = new QHBoxLayout(m_sideBySide);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(view1);
    row->addWidget(view2);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->addWidget(m_sideBySide);
    m_splitter->addWidget(overlay);
    m_splitter->setFrameShape(QFrame::Box);
    // Equal halves; the splitter scales them to its height.
    m_splitter->setSizes({30000, 30000});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
}

bool CompareWidgetsBase::sideBySideVisible() const
{
    return m_sideBySide->isVisible();
}

void CompareWidgetsBase::setSideBySideVisible(bool visible)
{
    // The visibility changes first, so an override of viewsLayoutChanged already sees the new
    // state.
    m_sideBySide->setVisible(visible);
    viewsLayoutChanged();
}

void CompareWidgetsBase::setOverlayVisible(bool visible)
{
    m_overlay->setVisible(visible);
    viewsLayoutChanged();
}

// isHidden tells only of this widget's own switch, while isVisible in sideBySideVisible also needs
// every ancestor shown: in a closed dock the part can be shown yet not visible.
bool CompareWidgetsBase::sideBySideShown() const
{
    return !m_sideBySide->isHidden();
}

bool CompareWidgetsBase::overlayShown() const
{
    return !m_overlay->isHidden();
}
