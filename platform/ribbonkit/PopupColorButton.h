#pragma once

#include "HarloRibbonExport.h"

#include <QColor>
#include <QToolButton>

namespace HarloRibbon {

// A tool button with a colour bar under its icon and a menu of standard colours (and the
// colour dialog) to change it; the button itself applies the current colour.
class HARLORIBBON_EXPORT PopupColorButton : public QToolButton
{
    Q_OBJECT
public:
    explicit PopupColorButton(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

signals:
    void colorChanged(const QColor& color);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildMenu();
    QColor m_color = Qt::red;
};

} // namespace HarloRibbon
