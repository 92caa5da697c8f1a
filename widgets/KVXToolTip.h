#pragma once

#include "KVXUIStyleExport.h"
#include "ToolTipParam.h"

#include <QWidget>

class QLabel;
class QLine;
class QPainterPath;

// A balloon tip with an arrow aimed at a target widget (or a rectangle). It follows the target while shown
// and fades out by itself or on request. By default it deletes itself later once faded: hold it in a
// QPointer.
class KVXUISTYLE_EXPORT KVXToolTip : public QWidget
{
    Q_OBJECT
public:
    ~KVXToolTip() override;

    // The first bool has no effect; the second is the auto-hide flag.
    static KVXToolTip* showToolTip(QWidget* target, const QString& text, bool unused = true,
                                   bool autoHide = true, int hideDelay = 10000,
                                   QColor border = QColor(198, 198, 198, 255),
                                   QColor background = QColor(Qt::white));
    static KVXToolTip* showToolTip(QWidget* target, QWidget* content, bool unused = true,
                                   bool autoHide = true, int hideDelay = 10000,
                                   QColor border = QColor(198, 198, 198, 255),
                                   QColor background = QColor(Qt::white));
    static KVXToolTip* showToolTip(ToolTipParam& param);

    // Places and shows the tip again.
    void shoTooltip();

    const ToolTipParam& param() const { return m_param; }
    bool isFading() const { return m_fading; }
    double opacity() const { return m_opacity; }
    void hideTooltip();

protected:
    explicit KVXToolTip(const ToolTipParam& param);

    void updateTranslucent(int value);
    void initView();
    void initLayout();
    QColor borderColor() const;
    QColor backgroundColor() const;
    void updateWindowShape();
    void buildWindowShape(QPainterPath& path, QLine& baseLine);
    QPainterPath calWindowPath();
    void calArrowPoints(QPoint& left, QPoint& apex, QPoint& right, QLine& baseLine);
    void calArrowPos(QRect window, QRect target, QRect screen);
    void calWindowPos(QPoint& pos, QRect target, QRect screen);
    QPoint topLeftMoveOffset(const QPoint& point) const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static KVXToolTip* showMade(KVXToolTip* tip);
    void startFade();
    void stopTimer(int& id);

    ToolTipParam m_param;
    QLabel* m_label = nullptr;
    int m_autoHideTimer = 0;
    int m_followTimer = 0;
    int m_fadeTimer = 0;
    double m_opacity = 1.0;
    bool m_fading = false;
};
