#pragma once

#include "KVXUIStyleExport.h"

#include <QLabel>

class QTimer;

// A toast: a small rounded label that fades out by itself unless the pointer rests on it.
class KVXUISTYLE_EXPORT KVXTipsBox : public QLabel
{
    Q_OBJECT
public:
    static void tips(const QString& text, QWidget* parent = nullptr, const QSize& size = QSize(0, 0));

    int alpha() const { return m_alpha; }

protected:
    KVXTipsBox(const QString& text, QWidget* parent);

    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private slots:
    void onTimer();

private:
    void applyAlpha();

    bool m_hovered = false;
    int m_alpha = 200;
    QTimer* m_timer;
};
