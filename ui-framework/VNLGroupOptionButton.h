#pragma once

#include <QToolButton>

// The flat button as wide as its group along the group's bottom edge that drops the popup group down.
class VNLGroupOptionButton : public QToolButton
{
    Q_OBJECT
public:
    explicit VNLGroupOptionButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
