#pragma once

#include "HWMRibbonStyleExport.h"

#include <QBasicTimer>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class HWMRibbonToolTip;
class QLabel;
class QMovie;
class QTimer;
class QWidget;

// The state of one ribbon tooltip: its texts, labels, timers and the detail picture.
class HWMRIBBONSTYLE_EXPORT HWMRibbonToolTipPrivate : public QObject
{
    Q_OBJECT
public:
    explicit HWMRibbonToolTipPrivate(HWMRibbonToolTip* tip);
    ~HWMRibbonToolTipPrivate() override;

    HWMRibbonToolTip* tip = nullptr;
    bool fading = false;
    bool titleOnly = true;
    bool hasDetails = false;
    int detailTime = 2000;
    int itemCount = 5;
    int detailKind = 3;
    QString text;
    QString title;
    QBasicTimer hideTimer;
    QBasicTimer expireTimer;
    int expireInterval = 0; // the last interval the expire timer was started with
    QPointer<QWidget> widget;
    QList<QLabel*> items;
    QWidget* separatorStrip = nullptr;
    QLabel* separatorLine = nullptr;
    QLabel* iconLabel = nullptr;
    QRect rect;
    QIcon icon;
    // One timer for the tip's life, restarted at each content change.
    QTimer* detailTimer = nullptr;
    QMovie* movie = nullptr;
};
