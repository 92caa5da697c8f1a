#pragma once

#include "KVXLoginExport.h"

#include <QStackedWidget>
#include <QVariant>

class QPropertyAnimation;

// A page stack that turns like a card about its vertical axis when it changes page.
class KVXLOGIN_EXPORT KVXRotatingStackedWidget : public QStackedWidget
{
    Q_OBJECT
    Q_PROPERTY(float rotateVal READ rotateVal WRITE setRotateVal)

public:
    explicit KVXRotatingStackedWidget(QWidget* parent = nullptr);
    ~KVXRotatingStackedWidget() override;

    float rotateVal() const { return m_rotateVal; }
    void setRotateVal(float value) { m_rotateVal = value; }
    void setStartAngle(float angle) { m_startAngle = angle; }
    void setEndAngle(float angle) { m_endAngle = angle; }
    bool isTurning() const { return m_turning; }

    // Turns to the page; ignored while a turn runs.
    void rotateTo(int index);

public slots:
    void nextPage();
    void valChanged(QVariant val);
    void animDone();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float m_rotateVal = 0;
    bool m_turning = false;
    int m_targetPage = 0;
    float m_startAngle = 0;
    float m_endAngle = 180;
    QPropertyAnimation* m_animation = nullptr;
};
