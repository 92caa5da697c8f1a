#include "hxDockWidget.h"

#include "hxDockTitleBar.h"

#include <QCoreApplication>

namespace {
const QString kKeySuffix = QStringLiteral("KeyId");
}

hxDockWidget::hxDockWidget(const QString& title, QWidget* widget, int type, QWidget* dockArea)
    : VNLDockItem(widget, dockArea), m_type(type)
{
    setTitleBarWidget(new hxDockTitleBar);
    setKey(title + kKeySuffix);
    setTitle(title);
    connect(this, &VNLDockItem::closeButtonClicked, this, &hxDockWidget::onCloseButtonClicked);
    if (dockArea)
        installEventFilter(dockArea);
    m_handleClose = true;
}

hxDockWidget::~hxDockWidget() = default;

QString hxDockWidget::registrationTitle() const
{
    return key().chopped(kKeySuffix.size());
}

hxDockTitleBar* hxDockWidget::dockTitleBar() const
{
    return static_cast<hxDockTitleBar*>(titleBarWidget());
}

void hxDockWidget::onCloseButtonClicked(bool)
{
    m_handleClose = true;
    // The custom pricing panel is told apart by what it shows; the area finds the panel by the title it
    // was registered under, which a retitled panel keeps.
    const bool isCustomWidget = title() == QCoreApplication::translate("hxFrameDockArea", "RefPricingTtile");
    emit closeWidgetButtonClicked(registrationTitle(), isCustomWidget);
}
