#pragma once

#include "KVXBaseWidget.h"

// The frame that the framework's dock area puts around a docked panel.
class KVXUISTYLE_EXPORT KVXDockableWidget : public KVXBaseWidget
{
    Q_OBJECT
public:
    explicit KVXDockableWidget(QWidget* parent = nullptr);
    KVXDockableWidget(const KVXDockableWidget& other);
    ~KVXDockableWidget() override;

    void addCenterContent(QWidget* content);

protected:
    // Call after addCenterContent: renames the frame so that the skin draws a top border.
    void addTopBorder();

private:
    QWidget* m_frame = nullptr;
};
