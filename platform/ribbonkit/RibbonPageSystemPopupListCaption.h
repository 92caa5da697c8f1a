#pragma once

#include "HarloRibbonExport.h"

#include <QWidget>

namespace HarloRibbon {

// A titled panel of the system popup: a caption band (the window title) over its contents.
class HARLORIBBON_EXPORT RibbonPageSystemPopupListCaption : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonPageSystemPopupListCaption(const QString& caption, QWidget* parent = nullptr);

    int captionHeight() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintCaption(QPainter& painter);
};

} // namespace HarloRibbon
