#pragma once

#include "HarloRibbonExport.h"

#include <QPointer>
#include <QToolButton>

class QStyleOptionToolButton;

namespace HarloRibbon {

class RibbonBackstageView;

// The application button at the left of the ribbon. It opens its action's menu (the system
// popup) or, when one is attached, the backstage view.
class HARLORIBBON_EXPORT RibbonSystemButton : public QToolButton
{
    Q_OBJECT
public:
    explicit RibbonSystemButton(QWidget* parent = nullptr);

    // Null unless a backstage view is attached.
    RibbonBackstageView* backstage() const;
    void setBackstage(RibbonBackstageView* backstage);
    QSize sizeHint() const override;

    // The kit's own face of the button: a highlight-coloured panel under its label.
    static void drawFace(const QStyle* style, const QStyleOptionToolButton& option, QPainter* painter,
                         const QWidget* widget);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<RibbonBackstageView> m_backstage;
};

} // namespace HarloRibbon
