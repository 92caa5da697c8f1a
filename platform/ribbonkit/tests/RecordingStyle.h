#pragma once

#include "RecordingPaintManager.h"
#include "RibbonStyle.h"
#include "RibbonStylePrivate.h"

#include <QPaintDevice>
#include <QPainter>

// A ribbon style that puts its own private object in place of the kit's (as a derived style
// does), so that its paint manager is a recording one; its own drawing hooks are logged too.
class RecordingStylePrivate : public HarloRibbon::RibbonStylePrivate
{
public:
    RecordingStylePrivate() { ++alive(); }
    ~RecordingStylePrivate() override { --alive(); }
    static int& alive()
    {
        static int count = 0;
        return count;
    }
    void createPaintManager() override { setPaintManager(new RecordingPaintManager(baseStyle())); }
};

class RecordingStyle : public HarloRibbon::RibbonStyle
{
public:
    RecordingStyle() { setStylePrivate(new RecordingStylePrivate); }
    // Replaces the private object once more (the old one and its paint manager go).
    void replacePrivate() { setStylePrivate(new RecordingStylePrivate); }

    static bool& toolTipAnswer()
    {
        static bool value = false;
        return value;
    }

    bool drawMenuItem(const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        RecordingPaintManager::record("drawMenuItem", o, w);
        return RibbonStyle::drawMenuItem(o, p, w);
    }
    bool drawToolButton(const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        RecordingPaintManager::record("drawToolButton", o, w);
        return RibbonStyle::drawToolButton(o, p, w);
    }
    bool drawToolButtonLabel(const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        RecordingPaintManager::record("drawToolButtonLabel", o, w);
        return RibbonStyle::drawToolButtonLabel(o, p, w);
    }
    bool drawTitleBar(const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        RecordingPaintManager::record("drawTitleBar", o, w);
        return RibbonStyle::drawTitleBar(o, p, w);
    }
    void drawRibbonBar(const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        RecordingPaintManager::record("style.drawRibbonBar", o, w);
        RibbonStyle::drawRibbonBar(o, p, w);
    }
    void drawItemText(QPainter* p, const QRect& r, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override
    {
        // The group caption comes here with a painter on the group.
        if (p && p->device() && dynamic_cast<QWidget*>(p->device()))
            RecordingPaintManager::record("drawItemText", nullptr, dynamic_cast<QWidget*>(p->device()));
        RibbonStyle::drawItemText(p, r, flags, pal, enabled, text, role);
    }
    bool showToolTip(const QPoint&, QWidget* w) override
    {
        RecordingPaintManager::record("showToolTip", nullptr, w);
        return toolTipAnswer();
    }
};
