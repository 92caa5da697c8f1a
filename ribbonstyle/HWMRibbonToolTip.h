#pragma once

#include "HWMRibbonStyleExport.h"

#include <QFrame>
#include <QIcon>

class HWMRibbonToolTipPrivate;

// The ribbon's tooltip window: one tip at a time with a header, a body and a footer under a separator,
// and after a delay a detail text with a picture or animation. The text carries its parts separated by
// "|" (header|body|footer|detail text|detail picture path); a text without "|" is a plain one-line tip.
class HWMRIBBONSTYLE_EXPORT HWMRibbonToolTip : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QIcon icon READ icon WRITE setIcon)
public:
    enum WrapMode
    {
        NoWrap = 0,
        NativeWrap = 1,
        AutoWrap = 2
    };
    enum ItemsType
    {
        Header = 0,
        Body = 1,
        Footer = 2,
        DetailText = 3,
        DetailPicture = 4,
        IconLabel = 5,
        SeparatorStrip = 6
    };
    // What the detail picture label holds.
    enum DetailKind
    {
        DetailImage = 0,
        DetailMovie = 1,
        DetailNone = 3
    };

    // The previous tip, if any, is closed and deleted later: it may be inside one of its own handlers.
    HWMRibbonToolTip(const QString& title, const QString& text, const QIcon& icon, QWidget* parent);
    ~HWMRibbonToolTip() override;

    static HWMRibbonToolTip* instance();
    static bool isToolTipVisible();
    static void setWrapMode(WrapMode mode);
    static WrapMode wordWrap();
    static void setIconVisible(bool visible);
    static bool isIconVisible();
    static int getTipScreen(const QPoint& pos, QWidget* widget);
    static void showTip(const QPoint& pos, QWidget* widget);
    static void hideToolTip();
    // False when a visible tip was kept or reused in place, or the text is empty.
    static bool needNewTip(const QPoint& pos, const QString& title, const QString& text, const QIcon& icon,
                           QWidget* widget);

    void initUi(const QString& text, const QIcon& icon);
    QString title() const;
    QString text() const;
    QIcon icon() const;
    void setIcon(const QIcon& icon);
    void reuseTip(const QString& title, const QString& text);
    void setTipRect(QWidget* widget, const QRect& rect);
    void placeTip(const QPoint& pos, QWidget* widget);
    bool tipChanged(const QPoint& pos, const QString& text, const QString& title, QObject* object) const;
    void hideTip();
    void closeToolTip();
    void restartExpireTimer(int msecs);
    bool fadingOut() const;
    void setShowDetailTime(int msecs);
    QWidget* getWidgetItem(ItemsType type) const;
    HWMRibbonToolTipPrivate* tipPrivate() const { return m_d; }

public slots:
    void setTitle(const QString& title);
    void setText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    virtual void doItemLayout();

private slots:
    void showDetails();

private:
    void updateContent();
    void startExpireTimer(int baseMsecs);
    void closeAndDeleteLater();

    HWMRibbonToolTipPrivate* m_d = nullptr;
};
