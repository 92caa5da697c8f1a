#pragma once

#include <RibbonMetrics.h>
#include <RibbonStyle.h>

#include <QMap>
#include <QPixmap>

class QStyleOptionToolButton;

namespace HarloRibbon {
class RibbonPaintManager2013;
}

// Contrava's flat blue-and-white ribbon look over the ribbon kit's style: title bar and its window
// buttons, ribbon background, tabs, group panels, reduced groups and their option buttons, tool-button
// panels and labels, item text, backstage items, tip panel, window frame, a few metrics and rich tool
// tips. Everything else is the kit's. Its pictures come from the program's images folder.
class KVXRibbonStyle : public HarloRibbon::RibbonStyle
{
    Q_OBJECT
public:
    // The kit's custom pixel metrics this style answers.
    enum : int
    {
        PM_ReducedGroupWidth = int(QStyle::PM_CustomBase + 1),
        PM_GroupControlHeight = int(HarloRibbon::RibbonMetrics::LargeButtonHeight),
        PM_GroupCaptionHeight = int(HarloRibbon::RibbonMetrics::GroupCaptionHeight),
        PM_GroupSpacing = int(QStyle::PM_CustomBase + 6),
        PM_ToolIconSize = int(HarloRibbon::RibbonMetrics::ToolIconSize),
    };
    // The kit's backstage elements: the view's panel and one of its buttons.
    static constexpr PrimitiveElement PE_BackstagePanel = PrimitiveElement(0xFF00000C);
    static constexpr PrimitiveElement PE_BackstageButton = PrimitiveElement(0xFF00000D);

    // The colours of the look.
    static constexpr QRgb kBlue = 0xFF0A69B8;
    static constexpr QRgb kBackstageGrey = 0xFFF7F7F7;
    static constexpr QRgb kBackstageTitleText = 0xFF333333;
    static constexpr QRgb kSelectedTabText = 0xFF00558F;
    static constexpr QRgb kGroupCaptionText = 0xFF555555;
    static constexpr QRgb kButtonText = 0xFF383838;
    static constexpr QRgb kCloseHover = 0xFFCB0101;
    static constexpr QRgb kClosePressed = 0xFFFF8D8D;
    static constexpr QRgb kTitleButtonHover = 0xFF49AAEC;
    static constexpr QRgb kTitleButtonPressed = 0xFF0C639E;
    static constexpr QRgb kPanelHover = 0xFFC5C5C5;
    static constexpr QRgb kPanelPressed = 0xFFAEAEAE;
    static constexpr QRgb kSplitActive = 0xFFF9FDFF;
    static constexpr QRgb kReducedSeparator = 0xFFD4D4D4;
    static constexpr QRgb kTipRing = 0xFFBEBEBE;
    static constexpr QRgb kTipInnerRing = 0xFFE3E3E3;

    // The window buttons of the title bar, and the three faces of a button.
    enum TitleButton
    {
        CloseButton = 0,
        MinimizeButton,
        MaximizeButton,
        RestoreButton,
        TitleButtonCount
    };
    enum Face
    {
        NormalFace = 0,
        HoverFace,
        PressedFace,
        FaceCount
    };

    KVXRibbonStyle();
    ~KVXRibbonStyle() override;

    // The plain family of normal title-button pictures for the window's title bar.
    void setPlainTitleButtons(QWidget* window, bool plain);
    void clearPlainTitleButtons(QWidget* window);

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role = QPalette::NoRole) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    bool drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    bool drawToolButtonLabel(const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const override;
    bool drawTitleBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    bool showToolTip(const QPoint& pos, QWidget* widget) override;
    void drawRibbonBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;

    // The kit's paint-manager steps this look replaces (its paint manager hands them here). The bool
    // ones answer false to leave the element to the kit's base style.
    bool drawFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    bool drawPanelButtonTool(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawRibbonGroups(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawGroup(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawReducedGroup(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawOptionButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawQuickAccessButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawTabShapeLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;

    // The tip a ribbon widget shows: title (with the shortcuts of its default action), description and
    // icon. False when the widget has no tip text.
    bool composeToolTip(QWidget* widget, QString& title, QString& description, QIcon& icon) const;

    // The pictures, for the drawing and its checks.
    QPixmap titleButtonPicture(TitleButton button, Face face, bool plain = false) const;
    QPixmap helpPicture(Face face) const { return m_help[face]; }
    QPixmap newFeaturePicture(Face face) const { return m_newFeature[face]; }
    QPixmap pinPicture(Face face, bool locked) const { return locked ? m_pin[face] : m_unpin[face]; }
    QPixmap undoListPicture() const { return m_undoList; }
    QPixmap trianglePicture() const { return m_triangle; }

protected:
    // The title row is this look's blue with white text; the status bar is the kit's.
    QColor bandFaceColor(Band band) const override;
    QColor bandTextColor(Band band) const override;

private:
    const HarloRibbon::RibbonPaintManager2013* kitPainter() const;
    QPixmap picture(const QString& relative) const;
    void loadPictures();
    bool plainTitleButtons(const QWidget* widget) const;
    bool isBackstageShown(const QWidget* widget) const;
    void drawTipPanel(const QStyleOption* option, QPainter* painter) const;
    void drawBackstagePanel(const QStyleOption* option, QPainter* painter) const;
    void drawBackstageButton(const QStyleOption* option, QPainter* painter) const;
    bool drawTitleButton(const QStyleOptionToolButton* option, QPainter* painter,
                         const QWidget* widget) const;
    void drawTabBarButton(const QStyleOptionToolButton* option, QPainter* painter,
                          const QWidget* widget) const;
    void drawButtonPanel(const QStyleOptionToolButton* option, QPainter* painter) const;
    void drawReducedGroupText(const QStyleOptionToolButton* option, const QRect& inner, QPainter* painter,
                              int& secondLineOffset) const;
    int textFlags(int base) const;

    QString m_imagesPath;
    QPixmap m_titleMain[TitleButtonCount];
    QPixmap m_titleHover[TitleButtonCount];
    QPixmap m_titlePressed[TitleButtonCount];
    QPixmap m_titlePlain[TitleButtonCount];
    QPixmap m_setting;
    QPixmap m_undoList;
    QPixmap m_dropDownArrow;
    QPixmap m_help[FaceCount];
    QPixmap m_spare;
    QPixmap m_pin[FaceCount];
    QPixmap m_newFeature[FaceCount];
    QPixmap m_unpin[FaceCount];
    QPixmap m_triangle;
    QMap<const QWidget*, bool> m_plainTitleButtons; // entries leave with their window
};
