#pragma once

#include "HarloRibbonExport.h"

#include <QProxyStyle>

namespace HarloRibbon {

class CommonPaintManager;
class CommonStylePrivate;

// The root of the kit's styles: a proxy over Fusion, so that dialogs and every widget the kit
// does not draw keep a finished look. It owns the private object and, through it, the paint
// manager.
class HARLORIBBON_EXPORT CommonStyle : public QProxyStyle
{
    Q_OBJECT
public:
    CommonStyle();
    ~CommonStyle() override;

    CommonStylePrivate* stylePrivate() const { return m_d; }
    CommonPaintManager* paintManager() const;

    // Splits a label over two lines at the blank nearest its middle; a single word leaves the
    // second line empty.
    static void splitString(const QString& text, QString& first, QString& second);

protected:
    // For derived styles: puts their own private object in place of the current one (which is
    // deleted with its paint manager), then lets it create its paint manager and initialise.
    void setStylePrivate(CommonStylePrivate* d);

private:
    CommonStylePrivate* m_d = nullptr;
};

} // namespace HarloRibbon
