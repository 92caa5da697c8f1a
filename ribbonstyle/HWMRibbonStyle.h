#pragma once

#include "HWMRibbonStyleExport.h"
#include "JTRRibbonStyle.h"

#include <QIcon>
#include <QStringList>

class HWMRibbonStylePrivate;
class QStyleOptionMenuItem;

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
        PM_GroupCaptionTextShift = int(0xF0002003),
    };
    // The style's own elements, used by the framework's system popup and popup groups.
    static constexpr PrimitiveElement PE_SystemButtonFace = PrimitiveElement(0xFF000002);
    static constexpr PrimitiveElement PE_RecentFileRemovePicture = PrimitiveElement(0xFF00000E);
    static constexpr PrimitiveElement PE_PopupGroupFrame = PrimitiveElement(0xFF00000F);
    static constexpr StandardPixmap SP_RecentFileIcon = StandardPixmap(0xF0000001);

    HWMRibbonStyle();
    ~HWMRibbonStyle() override;

    HWMRibbonStylePrivate* qtn_d();
    const HWMRibbonStylePrivate* qtn_d() const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using JTRRibbonStyle::polish;
    using JTRRibbonStyle::unpolish;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role = QPalette::NoRole) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                           const QWidget* widget = nullptr) const override;
    bool drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    bool drawToolButtonLabel(const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const override;
    bool drawToolButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    bool drawTitleBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    bool showToolTip(const QPoint& pos, QWidget* widget) override;

    // Loads another theme; a name that is not a single plain folder name is refused.
    virtual void setCurrentTheme(QString name);
    // For derived styles: the text a menu item shows.
    virtual QString dealWithMenuItemText(const QString& text) const;
    // The first and second line of a tool-button label.
    virtual QStringList dealWithMenuText(const QString& text, Qt::ToolButtonStyle style) const;
    // Makes the rich tooltip for a request that needs a new one.
    virtual void createToolTip(const QString& title, const QString& text, const QIcon& icon, QWidget* widget);
    // Shows the text in the rich tooltip at the point, reusing a visible tip where it can.
    void showToolTip(const QPoint& pos, const QString& title, const QString& text, const QIcon& icon,
                     QWidget* widget);

    static bool isPlainThemeName(const QString& name);

protected:
    // The status bar in the theme's colours; the title row is the kit's.
    QColor bandFaceColor(Band band) const override;
    QColor bandTextColor(Band band) const override;
    // Draws the text in the colour when it is valid, else with the painter's pen.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QString& text,
                      const QColor& color) const;
    bool drawHWMRibbonPageSystemPopupMenuItem(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const;
    // The remove picture of a recent-file entry ("res/deleteHover.png" under the mouse).
    virtual void drawRecentFileRemovePicture(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const;

private:
    static bool isMarked(const QWidget* widget, const char* marker);
    static int groupCaptionHeight(const QStyleOption* option, const QWidget* widget);
    QColor themeColor(const char* key) const;
    void fillThemed(QPainter* painter, const QRect& rect, const char* key) const;
    void drawSystemButtonFace(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawPopupGroupFrame(const QStyleOption* option, QPainter* painter) const;
    void drawMenuItemIcon(const QStyleOptionMenuItem* item, const QRect& place, QPainter* painter,
                          const QWidget* widget, bool inRibbon, bool sysbar) const;
    QPixmap menuItemPixmap(const QStyleOptionMenuItem* item, const QRect& place, const QWidget* widget,
                           QRect& pixmapRect) const;
    void drawMenuItemText(const QStyleOptionMenuItem* item, const QRect& textRect, const QString& text,
                          const QColor& color, QPainter* painter, const QWidget* widget) const;
    void drawSubMenuArrow(const QStyleOptionMenuItem* item, bool small, QPainter* painter,
                          const QWidget* widget) const;
    void drawPageTitleItem(const QStyleOptionMenuItem* item, QPainter* painter) const;
    QSize menuItemSize(const QStyleOptionMenuItem* item, const QSize& size, const QWidget* widget) const;
    bool moveFilter(QObject* watched);
    QPoint groupTipPosition(const QPoint& pos, QWidget* widget, const QWidget* group) const;
    QString toolTipTexts(QWidget* widget, QString& title, QIcon& icon, bool& hasShortcut) const;
    void drawMenuArrow(const QStyleOptionToolButton* option, const QRect& menuArea, QPainter* painter,
                       const QWidget* widget) const;
    void drawArrowLabel(const QStyleOptionToolButton* option, const QRect& rect, QPainter* painter) const;
    QSize labelIconSize(const QStyleOptionToolButton* option, const QWidget* widget) const;
    void drawLabelText(const QStyleOptionToolButton* option, const QPixmap& pixmap, QPainter* painter,
                       const QColor& color, const QWidget* widget) const;
    int textFlags(int base) const;
};
