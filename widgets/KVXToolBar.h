#pragma once

#include "KVXUIStyleExport.h"

#include <QWidget>

// A plain bar 36 pixels high that carries the default skin.
class KVXUISTYLE_EXPORT KVXToolBar : public QWidget
{
public:
    explicit KVXToolBar(QWidget* parent = nullptr);

private:
    // Applies the skin again (a private helper; the widget's own styleSheet() stays reachable).
    void applySkin();
};
