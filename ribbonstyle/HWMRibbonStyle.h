#pragma once

#include "HWMRibbonStyleExport.h"
#include "JTRRibbonStyle.h"

#include <QStringList>

class HWMRibbonStylePrivate;

// The product's flat ribbon look: colours from the theme file "res/Theme_<name>/HWMRibbonStyle.ini"
// in the program folder, its own paint manager, and the tool-button drawing with two-line labels.
// While one exists the application property "VNLHWMRibbonStyle" is true.
class HWMRIBBONSTYLE_EXPORT HWMRibbonStyle : public JTRRibbonStyle
{
    Q_OBJECT
public:
    // The style's own metrics of tool-button labels.
    enum : int
    {
        PM_LabelIconGap = int(0xF0002000),
        PM_LabelBottomShift = int(0xF0002001),
        PM_GroupButtonBottomShift = int(0xF0002002),
    };

    HWMRibbonStyle();
    ~HWMRibbonStyle() override;

    HWMRibbonStylePrivate* qtn_d();
    const HWMRibbonStylePrivate* qtn_d() const;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    using JTRRibbonStyle::drawItemText;
    bool drawToolButtonLabel(const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const override;
    bool drawToolButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;

    // Loads another theme; a name that is not a single plain folder name is refused.
    virtual void setCurrentTheme(QString name);
    // For derived styles: the text a menu item shows.
    virtual QString dealWithMenuItemText(const QString& text) const;
    // The first and second line of a tool-button label.
    virtual QStringList dealWithMenuText(const QString& text, Qt::ToolButtonStyle style) const;

    static bool isPlainThemeName(const QString& name);

protected:
    // Draws the text in the colour when it is valid, else with the painter's pen.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QString& text,
                      const QColor& color) const;

private:
    static bool isInside(const QWidget* widget, const char* className);
    void drawMenuArrow(const QStyleOptionToolButton* option, const QRect& menuArea, QPainter* painter,
                       const QWidget* widget) const;
    void drawArrowLabel(const QStyleOptionToolButton* option, const QRect& rect, QPainter* painter) const;
    QSize labelIconSize(const QStyleOptionToolButton* option, const QWidget* widget) const;
    void drawLabelText(const QStyleOptionToolButton* option, const QPixmap& pixmap, QPainter* painter,
                       const QColor& color, const QWidget* widget) const;
    int textFlags(int base) const;
};
