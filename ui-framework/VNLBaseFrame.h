#pragma once

#include <QWidget>

// The plain widget base of every frame (styles recognise frames by this class).
class VNLBaseFrame : public QWidget
{
    Q_OBJECT

public:
    explicit VNLBaseFrame(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
};
