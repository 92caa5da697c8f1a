#pragma once

#include "HarloRibbonExport.h"

#include <QStyle>
#include <QToolButton>

namespace HarloRibbon {

// A small flat button of the ribbon's title and tab rows (minimise, restore, close or the
// ribbon's own minimise toggle), drawn with the style's title-bar glyphs.
class HARLORIBBON_EXPORT RibbonTitleButton : public QToolButton
{
    Q_OBJECT
public:
    explicit RibbonTitleButton(QStyle::SubControl control, QWidget* parent = nullptr);

    QStyle::SubControl subControl() const { return m_control; }
    void setSubControl(QStyle::SubControl control);
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateIcon();
    QStyle::SubControl m_control;
};

} // namespace HarloRibbon
