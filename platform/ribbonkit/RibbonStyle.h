#pragma once

#include "HarloRibbonExport.h"
#include "OfficeStyle.h"
#include "RibbonStyleElements.h"

namespace HarloRibbon {

class RibbonStylePrivate;

// The ribbon look. Kit widgets paint through it whenever it is their style: the bar, its title
// row and tabs, the page area, groups and reduced groups, ribbon buttons, menus, the quick access
// bar and status bar. A derived style replaces any of the virtual drawing steps or the paint manager.
class HARLORIBBON_EXPORT RibbonStyle : public OfficeStyle
{
    Q_OBJECT
public:
    RibbonStyle();
    ~RibbonStyle() override;

    RibbonStylePrivate* ribbonPrivate() const;
    // The ribbon style that draws the widget (through a style sheet too), or null.
    static RibbonStyle* styleOf(const QWidget* widget);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                           const QWidget* widget = nullptr) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role = QPalette::NoRole) const override;
    void drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                        const QPixmap& pixmap) const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using OfficeStyle::polish;
    using OfficeStyle::unpolish;
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual void drawRibbonBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    // Each answers true when it drew and false to leave the element to the base style.
    virtual bool drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    virtual bool drawToolButtonLabel(const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const;
    virtual bool drawToolButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    bool drawTitleBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    // Asked by kit widgets on a tooltip request: true when the style dealt with it (shown a tip
    // or decided none is shown); false lets the widget show a plain tooltip.
    virtual bool showToolTip(const QPoint& pos, QWidget* widget);
    // The background of a menu item that belongs to a split button's menu.
    virtual void drawSplitButtonPopup(QPainter* painter, const QRect& rect, bool selected, bool enabled,
                                      bool exclusive) const;
    // A highlight rectangle in the given state; barType and barPosition say where it lies.
    virtual void drawRectangle(QPainter* painter, const QRect& rect, bool selected, bool pressed,
                               bool enabled, bool checked, bool popuped, int barType, int barPosition) const;

    // The two bands that carry plain widgets (labels, tool buttons): the title row with the quick access
    // bar, and the status bar. Their widgets take the band's text colour through their palette.
    enum class Band
    {
        TitleRow,
        StatusBar
    };
    // The band's ground as painted, and its text colour: the look's own when that reads on the ground
    // (4.5:1), else white or black.
    QColor bandFace(Band band) const;
    QColor bandText(Band band) const;

protected:
    // The look's colours of a band; a style that paints a band itself answers for it.
    virtual QColor bandFaceColor(Band band) const;
    virtual QColor bandTextColor(Band band) const;
    // Gives every band widget of this style its palette again (after the colours changed).
    void refreshBandPalettes();
    void colorsChanged() override;

private:
    void applyBandPalette(QWidget* widget) const;
    QColor kitColor(const char* section, const char* key) const;
    QColor labelColor(const QWidget* widget) const;
    void drawLargeLabel(const QStyleOptionToolButton* option, QPainter* painter, const QPixmap& pixmap,
                        const QColor& color, const QWidget* widget) const;
};

} // namespace HarloRibbon
