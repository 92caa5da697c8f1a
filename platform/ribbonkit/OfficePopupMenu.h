#pragma once

#include "HarloRibbonExport.h"

#include <QMenu>

class QSizeGrip;

namespace HarloRibbon {

// A popup menu for ribbon controls; with its grip shown the user can resize it (for menus
// that hold galleries or lists).
class HARLORIBBON_EXPORT OfficePopupMenu : public QMenu
{
    Q_OBJECT
public:
    explicit OfficePopupMenu(QWidget* parent = nullptr);

    static OfficePopupMenu* createPopupMenu(QWidget* parent = nullptr);
    void setGripVisible(bool visible);
    bool isGripVisible() const { return m_gripVisible; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSizeGrip* m_grip = nullptr;
    bool m_gripVisible = false;
};

} // namespace HarloRibbon
