#pragma once

#include "HarlLibExport.h"

#include <QTabBar>

// The tab bar of a tab navigator: tabs at least 30 pixels across the bar, so a short caption still gives
// a tab one can hit.
class HARLLIB_EXPORT VNLTabBar : public QTabBar
{
public:
    static constexpr int MinimumThickness = 30;

    explicit VNLTabBar(QWidget* parent = nullptr);

    // The tab's smallest size along the bar (width for north and south shapes, height otherwise).
    int minimumTabLength(int index) const;
    bool isVertical() const;

protected:
    QSize tabSizeHint(int index) const override;
};
