#pragma once

#include "KVXUIStyleExport.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The blue title strip of a tip dialog: white title text, a close button, and dragging by the title.
class KVXUISTYLE_EXPORT KVXTipTitleWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KVXTipTitleWidget(QWidget* parent = nullptr);

    void setTitleText(const QString& text);
    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* closeButton() const { return m_closeButton; }

signals:
    void closeWidget();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_titleLabel;
    QPushButton* m_closeButton;
    bool m_pressed = false;
    int m_lastX = 0;
    int m_lastY = 0;
};
