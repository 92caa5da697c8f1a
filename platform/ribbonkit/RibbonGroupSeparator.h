#pragma once

#include <QWidget>

namespace HarloRibbon {

// The vertical line that a separator action puts between a group's controls.
class RibbonGroupSeparator : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonGroupSeparator(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace HarloRibbon
