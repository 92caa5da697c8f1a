/*
 * Builds the state object of a tip; its single-shot detail timer is a child and dies with it.
 */
#include "HWMRibbonToolTipPrivate.h"

#include "HWMRibbonToolTip.h"

#include <QTimer>

HWMRibbonToolTipPrivate::HWMRibbonToolTipPrivate(HWMRibbonToolTip* owner) : tip(owner)
{
    detailTimer = new QTimer(this);
    detailTimer->setSingleShot(true);
}

HWMRibbonToolTipPrivate::~HWMRibbonToolTipPrivate() = default;
