#pragma once

#include "RibbonBar.h"

#include <QAtomicInt>

// The main window's ribbon bar: between beginUpdate and the matching endUpdate no page lays itself out,
// pages inserted meanwhile included; the last endUpdate lays every page out once.
class VNLRibbonBar : public HarloRibbon::RibbonBar
{
    Q_OBJECT

public:
    explicit VNLRibbonBar(QWidget* parent);
    ~VNLRibbonBar() override;

    // Returns the count before the call.
    int beginUpdate();
    void endUpdate();
    bool isUpdating() const;

    HarloRibbon::RibbonPage* insertPage(int index, const QString& text) override;
    void insertPage(int index, HarloRibbon::RibbonPage* page) override;
    void detachPage(int index) override;
    using HarloRibbon::RibbonBar::detachPage;

    QAtomicInt* updateCounter() const { return m_updateCount; }

private:
    QAtomicInt* m_updateCount;
};
