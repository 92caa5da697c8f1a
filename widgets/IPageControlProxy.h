#pragma once

#include "KVXUIStyleExport.h"

#include <QPoint>
#include <QString>

// Lets other code count, name, locate and select the pages of a page control. Indexes count from 1.
class KVXUISTYLE_EXPORT IPageControlProxy
{
public:
    virtual ~IPageControlProxy() = default;
    virtual int getPageCount() = 0;
    virtual QString getPageText(int index) = 0;
    virtual bool getPageVisible(int index) = 0;
    virtual int getCurrentPageIndex() = 0;
    virtual void selectPage(int index) = 0;
    virtual QPoint getTabCenterPos(int index) = 0;
};
