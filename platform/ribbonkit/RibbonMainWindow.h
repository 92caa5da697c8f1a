#pragma once

#include "HarloRibbonExport.h"

#include <QMainWindow>

namespace HarloRibbon {

class RibbonBar;

// A main window whose menu widget is a ribbon bar. A subclass may set a bar of its own as the
// menu widget; otherwise the first call of ribbonBar() makes one.
class HARLORIBBON_EXPORT RibbonMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit RibbonMainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    RibbonBar* ribbonBar();
    void setRibbonBar(RibbonBar* bar);
};

} // namespace HarloRibbon
