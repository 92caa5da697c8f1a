#include "HWMRibbonStyle.h"

#include "HWMRibbonStylePrivate.h"

#include <OfficePaintManager2013.h>
#include <RibbonClassNames.h>
#include <StyleOptionRibbonToolButton.h>

#include <QApplication>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QWidget>

using HarloRibbon::StyleOptionRibbonToolButton;
namespace ClassName = HarloRibbon::ClassName;

namespace {
const char kStyleMarker[] = "VNLHWMRibbonStyle";

bool isSplit(const QStyleOptionToolButton* option)
{
    return (option->features & QStyleOptionToolButton::MenuButtonPopup) &&
           !(option->features & QStyleOptionToolButton::PopupDelay);
}

bool hasMenuPart(const QStyleOptionToolButton* option)
{
    return (option->subControls & QStyle::SC_ToolButtonMenu) ||
           (option->features & QStyleOptionToolButton::HasMenu);
}
} // namespace

HWMRibbonStyle::HWMRibbonStyle()
{
    setStylePrivate(new HWMRibbonStylePrivate);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->setProperty(kStyleMarker, QVariant(true));
}

HWMRibbonStyle::~HWMRibbonStyle()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->setProperty(kStyleMarker, QVariant(false));
}

HWMRibbonStylePrivate* HWMRibbonStyle::qtn_d()
{
    return static_cast<HWMRibbonStylePrivate*>(stylePrivate());
}

const HWMRibbonStylePrivate* HWMRibbonStyle::qtn_d() const
{
    return static_cast<const HWMRibbonStylePrivate*>(stylePrivate());
}

bool HWMRibbonStyle::isPlainThemeName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

void HWMRibbonStyle::setCurrentTheme(QString name)
{
    HWMRibbonStylePrivate* d = qtn_d();
    if (name == d->currentTheme)
        return;
    // The name becomes part of a path: anything but one folder name could read outside the themes.
    if (!isPlainThemeName(name)) {
        qWarning("HWMRibbonStyle: theme name \"%s\" refused", qPrintable(name));
        return;
    }
    d->currentTheme = name;
    d->loadTheme(HWMRibbonStylePrivate::themeFilePath(name));
}

QString HWMRibbonStyle::dealWithMenuItemText(const QString& text) const
{
    return text;
}

QStringList HWMRibbonStyle::dealWithMenuText(const QString& text, Qt::ToolButtonStyle style) const
{
    QString first;
    QString second;
    if (style == Qt::ToolButtonTextUnderIcon) {
        splitString(text, first, second);
    } else {
        first = text;
        first.remove(QLatin1Char(' '));
    }
    return {first, second};
}

void HWMRibbonStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QString& text,
                                  const QColor& color) const
{
    if (text.isEmpty())
        return;
    const QPen oldPen = painter->pen();
    if (color.isValid())
        painter->setPen(color);
    painter->drawText(rect, flags, text);
    painter->setPen(oldPen);
}

int HWMRibbonStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (int(metric)) {
    case PM_LabelIconGap:
        return 6;
    case PM_LabelBottomShift:
        return 0;
    case PM_GroupButtonBottomShift:
        return -1;
    default:
        return JTRRibbonStyle::pixelMetric(metric, option, widget);
    }
}

bool HWMRibbonStyle::isInside(const QWidget* widget, const char* className)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->inherits(className))
            return true;
    return false;
}

int HWMRibbonStyle::textFlags(int base) const
{
    int flags = base | Qt::TextShowMnemonic;
    if (!proxy()->styleHint(SH_UnderlineShortcut))
        flags |= Qt::TextHideMnemonic;
    return flags;
}

QRect HWMRibbonStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                     SubControl subControl, const QWidget* widget) const
{
    if (control != CC_ToolButton)
        return HarloRibbon::OfficeStyle::subControlRect(control, option, subControl, widget);
    const QStyleOptionToolButton* button = StyleOptionRibbonToolButton::cast(option);
    if (!button)
        return QRect();
    const int mbi = proxy()->pixelMetric(PM_MenuButtonIndicator, button, widget);
    QRect r = button->rect;
    const bool underIcon = button->toolButtonStyle == Qt::ToolButtonTextUnderIcon;
    if (subControl == SC_ToolButton && isSplit(button)) {
        if (underIcon)
            r.setBottom(r.bottom() - subControlRect(control, option, SC_ToolButtonMenu, widget).height());
        else
            r.setRight(r.right() - mbi);
    } else if (subControl == SC_ToolButtonMenu && isSplit(button) &&
               !(widget && widget->inherits(ClassName::RibbonDefaultGroupButton))) {
        if (underIcon) {
            int tw = -1;
            for (const QString& line : dealWithMenuText(button->text, Qt::ToolButtonTextUnderIcon))
                if (!line.isEmpty())
                    tw = qMax(tw, button->fontMetrics.size(Qt::TextShowMnemonic, line).width() +
                                      2 * button->fontMetrics.horizontalAdvance(QLatin1Char(' ')));
            r.setTop(r.top() + button->iconSize.height() + 8);
            r.setRight(r.left() + qMax(tw, button->rect.width()) - 1);
        } else {
            r.setLeft(r.right() - mbi - 2);
        }
    }
    return visualRect(button->direction, button->rect, r);
}

bool HWMRibbonStyle::drawToolButton(const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const QStyleOptionToolButton* source = StyleOptionRibbonToolButton::cast(option);
    if (!source)
        return false;
    StyleOptionRibbonToolButton button(*source);
    if (isInside(widget, ClassName::RibbonGroup)) {
        const QStyle* ws = widget->style();
        button.rect.adjust(0, 1, -2,
                           ws->pixelMetric(PixelMetric(PM_GroupButtonBottomShift), &button, widget));
    }
    if (auto* office = dynamic_cast<HarloRibbon::OfficePaintManager2013*>(paintManager()))
        if (office->drawGalleryToolButton(&button, painter, widget))
            return true;
    const QRect menuArea = proxy()->subControlRect(CC_ToolButton, &button, SC_ToolButtonMenu, widget);
    State bf = button.state & ~State_Sunken;
    if ((bf & State_AutoRaise) && (!(bf & State_MouseOver) || !(bf & State_Enabled)))
        bf &= ~State_Raised;
    State mf = bf;
    if (button.state & State_Sunken) {
        if (button.activeSubControls & SC_ToolButton)
            bf |= State_Sunken;
        mf |= State_Sunken;
    }
    proxy()->drawPrimitive(PE_PanelButtonTool, &button, painter, widget);

    StyleOptionRibbonToolButton label(button);
    label.state = bf;
    if (isInside(widget, ClassName::RibbonStatusBar))
        label.palette.setColor(QPalette::ButtonText, qtn_d()->color("clrStatusBarText"));
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);

    if (button.subControls & SC_ToolButtonMenu) {
        StyleOptionRibbonToolButton arrow(button);
        arrow.state = mf;
        drawMenuArrow(&arrow, menuArea, painter, widget);
    } else if (button.features & QStyleOptionToolButton::HasMenu) {
        const QRect r = button.rect;
        QRect place;
        if (button.toolButtonStyle == Qt::ToolButtonTextUnderIcon) {
            QString first;
            QString second;
            splitString(button.text, first, second);
            const int x = !second.isEmpty() ? r.right() - 8 : r.left() + r.width() / 2 - 2;
            place = QRect(QPoint(x, r.bottom() - 8), QPoint(x + 4, r.bottom() - 4));
        } else {
            const int mbi = proxy()->pixelMetric(PM_MenuButtonIndicator, &button, widget);
            const int k = menuArea.height() - mbi;
            const int y = r.top() + k / 2 + k % 2;
            place = QRect(QPoint(menuArea.right() - mbi - 1, y), QPoint(menuArea.right() - 2, y + mbi - 1));
        }
        StyleOptionRibbonToolButton arrow(button);
        arrow.rect = place;
        proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }
    return true;
}

// The menu part's arrow. Its place is measured from the button's own left edge, so a button that
// does not start at 0 in the painter keeps the arrow under its label.
void HWMRibbonStyle::drawMenuArrow(const QStyleOptionToolButton* option, const QRect& menuArea,
                                   QPainter* painter, const QWidget* widget) const
{
    const QRect r = option->rect;
    QRect place;
    if (option->toolButtonStyle == Qt::ToolButtonTextUnderIcon) {
        const QStringList lines = dealWithMenuText(option->text, Qt::ToolButtonTextUnderIcon);
        int x = r.width() / 2 - 2;
        if (!lines.at(1).isEmpty()) {
            const int sw = option->fontMetrics.size(Qt::TextSingleLine, lines.at(1)).width();
            x = sw + (r.width() - sw) / 2 + 2;
        }
        x += r.left();
        place = QRect(QPoint(x, r.bottom() - 11), QPoint(x + 4, r.bottom() - 8));
    } else {
        const int mbi = proxy()->pixelMetric(PM_MenuButtonIndicator, option, widget);
        const int k = menuArea.height() - mbi;
        const int y = r.top() + k / 2 + k % 2;
        place = QRect(QPoint(menuArea.right() - mbi - 1, y), QPoint(menuArea.right() - 2, y + mbi - 1));
    }
    QStyleOption arrow;
    arrow.palette = option->palette;
    arrow.state = option->state;
    arrow.rect = place;
    proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
}

void HWMRibbonStyle::drawArrowLabel(const QStyleOptionToolButton* option, const QRect& rect,
                                    QPainter* painter) const
{
    PrimitiveElement element;
    switch (option->arrowType) {
    case Qt::UpArrow:
        element = PE_IndicatorArrowUp;
        break;
    case Qt::DownArrow:
        element = PE_IndicatorArrowDown;
        break;
    case Qt::LeftArrow:
        element = PE_IndicatorArrowLeft;
        break;
    case Qt::RightArrow:
        element = PE_IndicatorArrowRight;
        break;
    default:
        return;
    }
    QStyleOptionToolButton arrow;
    arrow.rect = rect;
    arrow.palette = option->palette;
    arrow.state = option->state;
    drawPrimitive(element, &arrow, painter);
}

QSize HWMRibbonStyle::labelIconSize(const QStyleOptionToolButton* option, const QWidget* widget) const
{
    const QRect r = option->rect;
    const int smallIcon = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
    if (!widget || !widget->inherits(ClassName::RibbonButton)) {
        if (option->iconSize.width() > qMin(r.width(), r.height()))
            return QSize(smallIcon, smallIcon);
        return option->iconSize;
    }
    if (r.isEmpty())
        return r.size();
    const int maxH = option->toolButtonStyle == Qt::ToolButtonTextUnderIcon
                         ? (2 * (r.bottom() - r.top()) + 2) / 3
                         : r.height();
    const int limit = qMin(r.width(), r.height()) * qMin(r.width(), r.height());
    int area = 0;
    QSize chosen;
    for (const QSize& size : option->icon.availableSizes(QIcon::Normal, QIcon::Off)) {
        const int a = size.width() * size.height();
        if (a >= limit || size.height() > maxH)
            continue;
        if (a > area)
            chosen = size;
        area = a;
    }
    if (!chosen.isValid())
        return QSize(smallIcon, smallIcon);
    const int side = option->icon.actualSize(chosen, QIcon::Normal, QIcon::Off).height();
    return QSize(side, side);
}

bool HWMRibbonStyle::drawToolButtonLabel(const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const
{
    if (widget && !widget->inherits(ClassName::RibbonButton) &&
        !widget->inherits(ClassName::PopupColorButton) && widget->parentWidget() &&
        !widget->parentWidget()->inherits(ClassName::RibbonQuickAccessBar))
        return false;
    const QStyleOptionToolButton* button = StyleOptionRibbonToolButton::cast(option);
    if (!button)
        return false;
    painter->setFont(button->font);
    const bool enabled = button->state & State_Enabled;
    const bool hasArrow = button->features & QStyleOptionToolButton::Arrow;
    const QColor color = qtn_d()->color(enabled ? "clrToolButtonEnabledText" : "clrToolButtonNotEnabledText");
    if ((!hasArrow && button->icon.isNull() && !button->text.isEmpty()) ||
        button->toolButtonStyle == Qt::ToolButtonTextOnly) {
        QString text = button->text;
        auto* office = dynamic_cast<HarloRibbon::OfficePaintManager2013*>(paintManager());
        if (office && office->isTopLevelMenuItemUpperCase(widget))
            text = text.toUpper();
        QRect r = button->rect;
        if (hasMenuPart(button))
            r.setRight(r.right() - proxy()->pixelMetric(PM_MenuButtonIndicator, button, widget));
        drawItemText(painter, r, textFlags(Qt::AlignCenter), text, color);
        return true;
    }
    QPixmap pixmap;
    if (!button->icon.isNull()) {
        const QIcon::Mode mode = !enabled ? QIcon::Disabled
                                 : ((button->state & State_MouseOver) && (button->state & State_AutoRaise))
                                     ? QIcon::Active
                                     : QIcon::Normal;
        const QSize size = labelIconSize(button, widget).boundedTo(button->rect.size());
        pixmap = button->icon.pixmap(size, mode, (button->state & State_On) ? QIcon::On : QIcon::Off);
    }
    if (button->toolButtonStyle != Qt::ToolButtonIconOnly) {
        drawLabelText(button, pixmap, painter, color, widget);
        return true;
    }
    if (hasArrow) {
        drawArrowLabel(button, button->rect, painter);
    } else {
        QRect r = button->rect;
        if (hasMenuPart(button))
            r.setRight(r.right() - proxy()->pixelMetric(PM_MenuButtonIndicator, button, widget));
        drawItemPixmap(painter, r, Qt::AlignCenter, pixmap);
    }
    return true;
}

void HWMRibbonStyle::drawLabelText(const QStyleOptionToolButton* option, const QPixmap& pixmap,
                                   QPainter* painter, const QColor& color, const QWidget* widget) const
{
    const bool hasArrow = option->features & QStyleOptionToolButton::Arrow;
    const QStyle* ws = widget ? widget->style() : this;
    const QSize ps = pixmap.size() / (pixmap.isNull() ? 1.0 : pixmap.devicePixelRatio());
    QRect pr = option->rect;
    QRect tr = option->rect;
    int align = textFlags(0);
    if (option->toolButtonStyle == Qt::ToolButtonTextUnderIcon) {
        pr.setBottom(pr.top() + ps.height() + ws->pixelMetric(PixelMetric(PM_LabelIconGap), option, widget) -
                     1);
        if (option->features & QStyleOptionToolButton::HasMenu)
            pr.setTop(pr.top() + 3);
        tr.setBottom(tr.bottom() - 3);
        tr.setTop(tr.top() + (pr.bottom() - pr.top()));
        if (hasArrow)
            drawArrowLabel(option, pr, painter);
        else
            drawItemPixmap(painter, pr, Qt::AlignCenter, pixmap);
        align |= Qt::AlignCenter;
        const QStringList lines = dealWithMenuText(option->text, Qt::ToolButtonTextUnderIcon);
        QRect vt = visualRect(option->direction, option->rect, tr);
        vt.setBottom(vt.bottom() + ws->pixelMetric(PixelMetric(PM_LabelBottomShift), option, widget));
        const int fh = option->fontMetrics.height();
        drawItemText(
            painter,
            QRect(QPoint(vt.left() + 1, vt.bottom() - 2 * fh + 1), QPoint(vt.right(), vt.bottom() - fh + 1)),
            align, lines.at(0), color);
        const int x = hasMenuPart(option) ? option->rect.left() - 5 : vt.left();
        drawItemText(painter, QRect(QPoint(x, vt.bottom() - fh), QPoint(vt.right(), vt.bottom() + 2)), align,
                     lines.at(1), color);
        return;
    }
    pr.setRight(pr.left() + ps.width() +
                (option->features == QStyleOptionToolButton::MenuButtonPopup ? 7 : 5));
    tr.setLeft(tr.left() + pr.width());
    if (hasArrow)
        drawArrowLabel(option, pr, painter);
    else
        drawItemPixmap(painter, visualRect(option->direction, option->rect, pr), Qt::AlignCenter, pixmap);
    align |= Qt::AlignLeft | Qt::AlignVCenter;
    const QString first = dealWithMenuText(option->text, option->toolButtonStyle).at(0);
    drawItemText(
        painter,
        visualRect(option->direction, option->rect, QRect(tr.topLeft(), QPoint(tr.right() + 2, tr.bottom()))),
        align, first, color);
}
