#pragma once

#include "KVXFrameworkExport.h"
#include "VNLDockItem.h"

class hxDockTitleBar;

// A panel of a frame dock area: the content with its title bar, registered under a title.
class KVXFRAMEWORK_EXPORT hxDockWidget : public VNLDockItem
{
    Q_OBJECT
public:
    hxDockWidget(const QString& title, QWidget* widget, int type, QWidget* dockArea);
    ~hxDockWidget() override;

    int dockType() const { return m_type; }
    // The title the panel was registered under (its key without the "KeyId" suffix).
    QString registrationTitle() const;
    hxDockTitleBar* dockTitleBar() const;
    bool isHandleClose() const { return m_handleClose; }
    void setHandlClose(bool handle) { m_handleClose = handle; }

Q_SIGNALS:
    void closeWidgetButtonClicked(const QString& title, bool isCustomWidget);

private Q_SLOTS:
    void onCloseButtonClicked(bool checked);

private:
    bool m_handleClose = true;
    int m_type;
};
