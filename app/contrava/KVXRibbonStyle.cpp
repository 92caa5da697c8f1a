/*
 * Paints the ribbon in the product's flat colours and pictures, and answers the metrics and tool
 * tips that go with them. The constructor loads the pictures once, and the drawing methods then
 * only read them. pixelMetric(), drawPrimitive(), drawItemText() and drawTitleBar() test the
 * element, option or widget class first and hand what this look doesn't claim to RibbonStyle. The
 * title row and the ribbon background share one test for a visible backstage view, so they change
 * colour together. For tips, showToolTip() decides whether one appears and composeToolTip() what
 * it says.
 */
#include "KVXRibbonStyle.h"

#include "KVXAppInfo.h"
#include "KVXFont.h"
#include "KVXRibbonStylePrivate.h"

#include <HWMRibbonPaintHelpers.h>
#include <HWMRibbonToolTip.h>
#include <RibbonBackstageView.h>
#include <RibbonBar.h>
#include <RibbonClassNames.h>
#include <RibbonGallery.h>
#include <RibbonGalleryItem.h>
#include <RibbonPaintManager2013.h>
#include <StyleOptionRibbonTitleBar.h>
#include <StyleOptionRibbonToolButton.h>

#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QtMath>

using namespace HarloRibbon;

namespace {

// Picture files under the images folder, in the order of the title-button enumeration.
const char* const kTitleMain[] = {"generalIcon/man_Close_default.png", "generalIcon/man_min_default.png",
                                  "generalIcon/man_max_default.png", "generalIcon/man_restore_default.png"};
const char* const kTitleHover[] = {"generalIcon/man_Close_enter.png", "generalIcon/man_min_Enter.png",
                                   "generalIcon/man_max_enter.png", "generalIcon/man_restore_enter.png"};
const char* const kTitlePressed[] = {"generalIcon/man_Close_down.png", "generalIcon/man_min_Down.png",
                                     "generalIcon/man_max_down.png", "generalIcon/man_restore_down.png"};
const char* const kTitlePlain[] = {"generalIcon/Close_default.png", "generalIcon/min_default.png",
                                   "generalIcon/max_default.png", "generalIcon/restore_default.png"};
// From here on the tables are indexed by Face, not by title button: normal, hover, pressed.
// loadPictures() reads FaceCount entries from each, so a new face needs a new entry in all of
// them.
const char* const kHelp[] = {"quickaccess/help_default.png", "quickaccess/help_enter.png",
                             "quickaccess/help_down.png"};
const char* const kPin[] = {"dock/dock_pin.png", "dock/dock_pin_hover.png", "dock/dock_pin_press.png"};
const char* const kNewFeature[] = {"quickaccess/newFeature_default.png", "quickaccess/newFeature_enter.png",
                                   "quickaccess/newFeature_down.png"};
const char* const kUnpin[] = {"dock/dock_unpin.png", "dock/dock_unpin_hover.png",
                              "dock/dock_unpin_press.png"};

// Compares the exact class name, so an object of a derived class doesn't match, unlike with
// QObject::inherits(). A null widget gives false, which lets callers pass a parent that may not
// exist.
bool isClass(const QWidget* widget, const char* name)
{
    return widget && qstrcmp(widget->metaObject()->className(), name) == 0;
}

bool parentIsClass(const QWidget* widget, const char* name)
{
    return widget && isClass(widget->parentWidget(), name);
}

} // namespace

KVXRibbonStyle::KVXRibbonStyle()
{
    setStylePrivate(new KVXRibbonStylePrivate);
    // The path has to be set before loadPictures() runs, because picture() puts it in front of
    // each file name. No separator is added, so the path must end with its own.
    m_imagesPath = KVXAppInfo::getInstance()->appInfoData(ImagesPath);
    loadPictures();
    // The product's rich tips carry the icon their text names.
    HWMRibbonToolTip::setIconVisible(true);
}

KVXRibbonStyle::~KVXRibbonStyle() = default;

QPixmap KVXRibbonStyle::picture(const QString& relative) const
{
    // A missing file leaves the picture empty, and an empty picture draws nothing.
    return QPixmap(m_imagesPath + relative);
}

void KVXRibbonStyle::loadPictures()
{
    // One index fills the four title arrays, so their file tables must keep the same button order:
    // close, minimise, maximise, restore.
    for (int i = 0; i < TitleButtonCount; ++i) {
        m_titleMain[i] = picture(QLatin1String(kTitleMain[i]));
        m_titleHover[i] = picture(QLatin1String(kTitleHover[i]));
        m_titlePressed[i] = picture(QLatin1String(kTitlePressed[i]));
        m_titlePlain[i] = picture(QLatin1String(kTitlePlain[i]));
    }
    m_setting = picture(QStringLiteral("quickaccess/setting.png"));
    m_undoList = picture(QStringLiteral("quickaccess/undolist.png"));
    m_dropDownArrow = picture(QStringLiteral("actionIcon/DropDownArrow.png"));
    for (int i = 0; i < FaceCount; ++i) {
        m_help[i] = picture(QLatin1String(kHelp[i]));
        m_pin[i] = picture(QLatin1String(kPin[i]));
        m_newFeature[i] = picture(QLatin1String(kNewFeature[i]));
        m_unpin[i] = picture(QLatin1String(kUnpin[i]));
    }
    m_triangle = picture(QStringLiteral("groupIcon/triangle.png"));
}

QPixmap KVXRibbonStyle::titleButtonPicture(TitleButton button, Face face, bool plain) const
{
    // TitleButtonCount is refused along with other values outside 0 to 3, which would read past
    // the arrays. The caller then gets an empty pixmap.
    if (button < 0 || button >= TitleButtonCount)
        return QPixmap();
    switch (face) {
    case HoverFace:
        return m_titleHover[button];
    case PressedFace:
        return m_titlePressed[button];
    default:
        // The plain family exists for the normal face only; hover and pressed return the same
        // picture whatever the plain argument says.
        return plain ? m_titlePlain[button] : m_titleMain[button];
    }
}

void KVXRibbonStyle::setPlainTitleButtons(QWidget* window, bool plain)
{
    if (!window)
        return;
    // Connects only for a window not yet in the map, so changing the value of a known window adds
    // no second connection. The lambda uses the pointer just as a key, because the window is
    // already being destroyed when it runs.
    if (!m_plainTitleButtons.contains(window))
        connect(window, &QObject::destroyed, this, [this, window] { m_plainTitleButtons.remove(window); });
    m_plainTitleButtons.insert(window, plain);
}

void KVXRibbonStyle::clearPlainTitleButtons(QWidget* window)
{
    // Disconnects only when an entry was really removed. Without this, setting the same window
    // again later would leave two connections behind.
    if (window && m_plainTitleButtons.remove(window))
        disconnect(window, &QObject::destroyed, this, nullptr);
}

bool KVXRibbonStyle::plainTitleButtons(const QWidget* widget) const
{
    // The lookup goes by the top-level window, so an entry made for a child widget would never be
    // found. A window without an entry counts as not plain.
    return widget && m_plainTitleButtons.value(widget->window(), false);
}

const RibbonPaintManager2013* KVXRibbonStyle::kitPainter() const
{
    // Null when the current paint manager is not of the 2013 family. KVXRibbonPaintManager passes
    // the cast as well, so steps it overrides must be called with the RibbonPaintManager2013
    // qualifier to avoid landing in this style again.
    return dynamic_cast<const RibbonPaintManager2013*>(paintManager());
}

// The backstage view covers the window of the ribbon while it shows.
bool KVXRibbonStyle::isBackstageShown(const QWidget* widget) const
{
    const QWidget* window = widget ? widget->window() : nullptr;
    if (!window)
        return false;
    const auto views = window->findChildren<RibbonBackstageView*>();
    for (const RibbonBackstageView* view : views)
        if (view->isVisible())
            return true;
    return false;
}

int KVXRibbonStyle::textFlags(int base) const
{
    // TextShowMnemonic makes the "&" a marker instead of printed text. TextHideMnemonic is added
    // when the style hint says not to underline: the "&" stays unprinted and its letter gets no
    // line.
    int flags = base | Qt::TextShowMnemonic;
    if (!proxy()->styleHint(SH_UnderlineShortcut))
        flags |= Qt::TextHideMnemonic;
    return flags;
}

int KVXRibbonStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // The kit's metrics are numbers outside the named values of QStyle's enum, so both sides are
    // compared as unsigned integers.
    switch (quint32(metric)) {
    case quint32(PM_SmallIconSize):
        return 20;
    case quint32(PM_ReducedGroupWidth): {
        // Sets a floor of 60 but leaves zero and negative answers alone: 45 becomes 60, 80 stays
        // 80, 0 stays 0.
        const int kit = RibbonStyle::pixelMetric(metric, option, widget);
        return kit > 0 && kit < 60 ? 60 : kit;
    }
    case quint32(PM_GroupControlHeight):
        return 72;
    case quint32(PM_GroupCaptionHeight):
        return 12;
    case quint32(PM_GroupSpacing):
        return 2;
    case quint32(PM_ToolIconSize):
        if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            // The order of the tests matters: a button with a menu part gets 52 whatever its class
            // or text position. Without a tool-button option the kit answers instead.
            if ((button->subControls & SC_ToolButtonMenu) &&
                (button->features & QStyleOptionToolButton::HasMenu))
                return 52;
            // Only a plain QToolButton gets here, as the class name must match exactly; the static
            // cast relies on that. DelayedPopup is Qt's default mode, so such a button with no
            // popup mode set gets 42.
            if (isClass(widget, "QToolButton")) {
                const auto mode = static_cast<const QToolButton*>(widget)->popupMode();
                if (mode == QToolButton::InstantPopup)
                    return 52;
                if (mode == QToolButton::DelayedPopup)
                    return 42;
            }
            return button->toolButtonStyle == Qt::ToolButtonTextUnderIcon ? 34 : 16;
        }
        break;
    default:
        break;
    }
    return RibbonStyle::pixelMetric(metric, option, widget);
}

void KVXRibbonStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    if (option) {
        switch (quint32(element)) {
        case quint32(PE_IndicatorArrowDown):
            // The quick access bar's arrow is replaced by the undo-list picture, stretched over a
            // rectangle 5 pixels larger each way: 10 by 10 becomes 15 by 15. With the picture
            // missing nothing is drawn, and the kit's arrow doesn't come back.
            if (isClass(widget, "QToolButton") && parentIsClass(widget, ClassName::RibbonQuickAccessBar)) {
                if (!m_undoList.isNull())
                    painter->drawPixmap(option->rect.adjusted(-3, -3, 2, 2), m_undoList);
                return;
            }
            break;
        case quint32(PE_PanelTipLabel):
            // Only tips taller than 40 pixels get the ringed panel; one of exactly 40 keeps the
            // kit's.
            if (option->rect.height() > 40) {
                drawTipPanel(option, painter);
                return;
            }
            break;
        case quint32(PE_BackstagePanel):
            drawBackstagePanel(option, painter);
            return;
        case quint32(PE_BackstageButton):
            drawBackstageButton(option, painter);
            return;
        default:
            break;
        }
    }
    RibbonStyle::drawPrimitive(element, option, painter, widget);
}

// A white panel in three fading grey rings, then a grey, a light grey and a white inset.
void KVXRibbonStyle::drawTipPanel(const QStyleOption* option, QPainter* painter) const
{
    const QRect r = option->rect;
    painter->fillRect(r, Qt::white);
    for (int i = 0; i < 3; ++i) {
        QColor ring(kTipRing);
        // The alphas come out as 70, 40 and 27 (70 - 42.4, cut to a whole number). Each narrower
        // fill is blended over the one before, so the grey deepens towards the inside.
        ring.setAlpha(int(70 - 30 * qSqrt(qreal(i))));
        painter->fillRect(r.adjusted(i, 0, -i, -i), ring);
    }
    // The opaque fills must come after the rings, as they cover the middle and leave only the
    // edges visible. In a tip of 100 by 60 this one is 96 by 57, and the last white one is 92 by
    // 54.
    painter->fillRect(r.adjusted(2, 0, -2, -3), QColor(kTipRing));
    painter->fillRect(r.adjusted(3, 0, -3, -4), QColor(kTipInnerRing));
    painter->fillRect(r.adjusted(4, 1, -4, -5), Qt::white);
}

// The kit has no pictures of its own for the backstage border and menu background: the blue fill alone.
void KVXRibbonStyle::drawBackstagePanel(const QStyleOption* option, QPainter* painter) const
{
    painter->fillRect(option->rect, QColor(kBlue));
}

void KVXRibbonStyle::drawBackstageButton(const QStyleOption* option, QPainter* painter) const
{
    painter->fillRect(option->rect, QColor(kBlue));
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (!button || button->icon.isNull())
        return;
    const QList<QSize> sizes = button->icon.availableSizes();
    // An icon that reports no sizes of its own, as a scalable one may, falls back on the size in
    // the option.
    const QSize size = sizes.isEmpty() ? button->iconSize : sizes.first();
    const QIcon::Mode mode = !(option->state & State_Enabled)    ? QIcon::Disabled
                             : (option->state & State_MouseOver) ? QIcon::Selected
                                                                 : QIcon::Active;
    const QPixmap pixmap = button->icon.pixmap(size, mode);
    // The left margin is four times the gap above the icon. In a row 40 high, a 16-pixel icon sits
    // 12 from the top and 48 from the left.
    const int above = (option->rect.height() - size.height()) / 2;
    painter->drawPixmap(option->rect.left() + 4 * above, option->rect.top() + above, pixmap);
}

void KVXRibbonStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                                  bool enabled, const QString& text, QPalette::ColorRole role) const
{
    // The widget is known only through the painter's device. Text painted onto something else,
    // such as a pixmap, has no class to test and is left to the kit.
    const QWidget* device = painter ? dynamic_cast<const QWidget*>(painter->device()) : nullptr;
    if (!device) {
        RibbonStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
        return;
    }
    QPalette pal = palette;
    QRect r = rect;
    bool unclipped = false;
    if (isClass(device, ClassName::RibbonGroup)) {
        pal.setColor(QPalette::WindowText, QColor(kGroupCaptionText));
        pal.setColor(QPalette::Text, QColor(kGroupCaptionText));
        pal.setColor(QPalette::ButtonText, QColor(kGroupCaptionText));
        // QStyle::drawItemText() takes its colour from the palette only when a role is given. With
        // NoRole it uses the painter's pen, so the caption colour has to be set there too.
        painter->setPen(QColor(kGroupCaptionText));
        // In a popup the whole caption moves up by 5. Otherwise only the top edge rises by 2, so
        // vertically centred text moves up by 1.
        r = device->windowType() == Qt::Popup ? rect.translated(0, -5) : rect.adjusted(0, -2, 0, 0);
    } else if (isClass(device, ClassName::RibbonButton)) {
        if (text == QLatin1String("CUSTOM"))
            pal.setColor(QPalette::ButtonText, Qt::white);
        pal.setColor(QPalette::WindowText, QColor(kButtonText));
        unclipped = true;
    } else if (parentIsClass(device, ClassName::RibbonQuickAccessBar)) {
        const auto* button = qobject_cast<const QToolButton*>(device);
        // White text for a checked button, which the option's palette alone wouldn't give; the
        // change is made to a local copy, so the caller's palette stays as it was.
        if (text == QLatin1String("CUSTOM") || (button && button->isChecked()))
            pal.setColor(QPalette::ButtonText, Qt::white);
        unclipped = true;
    } else if (!isClass(device, ClassName::RibbonBar) && !isClass(device, ClassName::RibbonSystemButton)) {
        // The tab row (the kit's tabs are drawn by the bar) and the system button take the font only.
        RibbonStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
        return;
    }
    // The font and the clipping are changed for this one text only, and the restore below keeps
    // them from reaching what is painted next.
    painter->save();
    painter->setFont(KVXFont::defaultFont());
    if (unclipped)
        painter->setClipping(false);
    RibbonStyle::drawItemText(painter, r, flags, pal, enabled, text, role);
    painter->restore();
}

bool KVXRibbonStyle::drawTitleBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const StyleOptionRibbonTitleBar* title = StyleOptionRibbonTitleBar::cast(option);
    if (!title || !qobject_cast<const RibbonBar*>(widget))
        return RibbonStyle::drawTitleBar(option, painter, widget);
    const bool backstage = isBackstageShown(widget);
    painter->save();
    QFont font = KVXFont::defaultFont();
    font.setPixelSize(14);
    painter->setFont(font);
    painter->fillRect(title->rect, QColor(backstage ? kBackstageGrey : kBlue));
    painter->setPen(QColor(backstage ? kBackstageTitleText : 0xFFFFFFFF));
    const QFontMetrics metrics(font);
    // The width is measured with a space added, so a title that fits isn't cut by a rounding
    // difference. If that gives 180, a rectangle of 300 shows the full title, while one of 120
    // limits it to 120 with dots at the end.
    const int width = metrics.horizontalAdvance(title->text + QLatin1Char(' '));
    QRect textRect = title->rcTitleText.isValid() ? title->rcTitleText : title->rect;
    const QString text = metrics.elidedText(title->text, Qt::ElideRight, qMin(width, textRect.width()));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    const QWidget* window = widget->window();
    if ((title->subControls & SC_TitleBarSysMenu) && window && !window->windowIcon().isNull()) {
        // Goes through the proxy so that a wrapping style can change the size; this style itself
        // answers 20.
        const int side = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
        painter->drawPixmap(4, 4, window->windowIcon().pixmap(side, side));
    }
    painter->restore();
    return true;
}

QColor KVXRibbonStyle::bandFaceColor(Band band) const
{
    return band == Band::TitleRow ? QColor(kBlue) : RibbonStyle::bandFaceColor(band);
}

QColor KVXRibbonStyle::bandTextColor(Band band) const
{
    return band == Band::TitleRow ? QColor(Qt::white) : RibbonStyle::bandTextColor(band);
}

void KVXRibbonStyle::drawRibbonBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    painter->fillRect(option->rect, QColor(isBackstageShown(widget) ? kBackstageGrey : kBlue));
}

bool KVXRibbonStyle::showToolTip(const QPoint& pos, QWidget* widget)
{
    if (!widget || !HWMPaint::isInside(widget, ClassName::RibbonBar))
        return false;
    // No tips in the system popup bar or on backstage buttons.
    if ((qobject_cast<QToolButton*>(widget) && HWMPaint::isInside(widget, ClassName::RibbonSystemPopupBar)) ||
        widget->inherits(ClassName::RibbonBackstageButton))
        return true;
    QString title;
    QString description;
    QIcon icon;
    // A widget without tip text also hides the tip still showing from the widget before it. The
    // answer is true all the same, since the request has been dealt with.
    if (!composeToolTip(widget, title, description, icon)) {
        HWMRibbonToolTip::hideToolTip();
        return true;
    }
    const QString text = description.isEmpty() ? title : title + QLatin1Char('|') + description;
    const QPoint at = pos + QPoint(2, 16);
    // When the tip on screen already fits this position, text and icon, it is left alone instead
    // of being built again.
    if (!HWMRibbonToolTip::needNewTip(at, QString(), text, icon, widget))
        return true;
    auto* tip = new HWMRibbonToolTip(QString(), text, icon, widget);
    tip->initUi(text, icon);
    HWMRibbonToolTip::showTip(at, widget);
    return true;
}

bool KVXRibbonStyle::composeToolTip(QWidget* widget, QString& title, QString& description, QIcon& icon) const
{
    QString tip = widget->toolTip();
    // A gallery or menu is one widget with many entries, so the selected item or active action
    // supplies the text. With none, the widget's own tip stays.
    if (auto* gallery = qobject_cast<RibbonGallery*>(widget)) {
        if (const RibbonGalleryItem* item = gallery->getItem(gallery->getSelectedItem()))
            tip = item->toolTip();
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        if (const QAction* action = menu->activeAction())
            tip = action->toolTip();
    }
    if (tip.isEmpty())
        return false;
    // "title|description|icon name", the icon under the images folder's ToolTip/.
    if (tip.contains(QLatin1Char('|'))) {
        // value() returns an empty string for a part that isn't there, so "Open|Opens a file"
        // gives a title and a description and leaves the icon as it was.
        const QStringList parts = tip.split(QLatin1Char('|'));
        title = parts.at(0);
        description = parts.value(1);
        const QString iconName = parts.value(2);
        if (!iconName.isEmpty())
            icon = QIcon(m_imagesPath + QStringLiteral("ToolTip/") + iconName);
    } else {
        title = tip;
        // Only a tip without separators loses its "&" characters, since it may be an action's text
        // with a mnemonic in it.
        title.remove(QLatin1Char('&'));
    }
    const auto* button = qobject_cast<const QToolButton*>(widget);
    const QAction* action = button ? button->defaultAction() : nullptr;
    // Added after the "&" removal, so a shortcut that contains that character keeps it. With
    // Ctrl+O and Ctrl+F12, "Open" becomes "Open (Ctrl+O, Ctrl+F12)".
    if (action && !action->shortcuts().isEmpty()) {
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts())
            keys.append(key.toString(QKeySequence::NativeText));
        title += QStringLiteral(" (") + keys.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return true;
}
