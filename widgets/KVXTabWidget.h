#pragma once

#include "KVXUIStyleExport.h"

#include <QTabWidget>

// A tab widget with its tabs below the pages; closing a tab removes it but keeps its page.
class KVXUISTYLE_EXPORT KVXTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    enum KVXCloseButtonSowType
    {
        HideCloseButton = 1,
    };

    explicit KVXTabWidget(QWidget* parent = nullptr);

    void setTabIsClosable(bool closable);
    // Type 1 hides the close button of tab index; other types, or a tab without a button, change nothing.
    void setTabClosebuttonShowType(int index, KVXCloseButtonSowType type);

public slots:
    virtual void onTabClosed(int index);

private:
    void setTabWidgetStyle();
};
