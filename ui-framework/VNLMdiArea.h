#pragma once

#include <QMdiArea>

// The main window's MDI area: a tab-close signal and a background the installed style draws (its
// primitive element PE_CustomBase + 1).
class VNLMdiArea : public QMdiArea
{
    Q_OBJECT

public:
    explicit VNLMdiArea(QWidget* parent = nullptr);

signals:
    void tabCloseRequested(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
};
