#pragma once

#include <QWidgetAction>

// The widget action that carries a widget a frame puts on the ribbon.
class QWidgetActionTest : public QWidgetAction
{
    Q_OBJECT

public:
    explicit QWidgetActionTest(QObject* parent);
    ~QWidgetActionTest() override;
};
