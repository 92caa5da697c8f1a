#pragma once

#include "hxDockPanelExport.h"

#include <QLabel>

// The title text of a dock title bar.
class HXDOCKPANEL_EXPORT GTextLabel : public QLabel
{
    Q_OBJECT
public:
    explicit GTextLabel(QWidget* parent = nullptr) : QLabel(parent) { setObjectName("dock_title"); }
};
