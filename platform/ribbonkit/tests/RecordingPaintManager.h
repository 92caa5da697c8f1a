/*
 * Stands in for the 2013 paint manager and writes each drawing call to a log before it answers.
 * The log, the claiming switch and the count of live objects are static, so tests reach them
 * without holding the manager. RecordingStyle writes to the same log, which therefore shows hook
 * and manager calls in the order they came.
 */
#pragma once

#include "RibbonPaintManager2013.h"

#include <QList>
#include <QString>
#include <QStyleOption>
#include <QWidget>

// One call that reached a paint manager or a style hook.
struct PaintCall
{
    QString name;
    // Stays -1 when the call came without an option.
    int optionType = -1;
    QString widgetClass;
};

// Logs every call of both paint-manager interfaces. Declining (the default), the bool
// operations answer false and the others let the kit draw; claiming, every operation answers
// true and draws nothing, so the kit draws nothing either.
class RecordingPaintManager : public HarloRibbon::RibbonPaintManager2013
{
public:
    explicit RecordingPaintManager(HarloRibbon::CommonStyle* style) : RibbonPaintManager2013(style)
    {
        ++alive();
    }
    ~RecordingPaintManager() override { --alive(); }

    // Counts the managers that exist now, so a test can see whether a replaced one was destroyed.
    static int& alive()
    {
        static int count = 0;
        return count;
    }
    // Nothing here empties the log or resets claiming(), so entries and the switch carry over
    // between tests in one process until a test changes them.
    static QList<PaintCall>& log()
    {
        static QList<PaintCall> calls;
        return calls;
    }
    static bool& claiming()
    {
        static bool value = false;
        return value;
    }
    static void record(const char* name, const QStyleOption* option, const QWidget* widget)
    {
        // Name, type and class are copied out, so entries stay valid after the option and widget
        // are gone.
        log().append({QString::fromLatin1(name), option ? option->type : -1,
                      widget ? QString::fromLatin1(widget->metaObject()->className()) : QString()});
    }

// Overrides an operation that returns bool; #NAME makes the logged name equal the method's name.
#define RECORD_BOOL(NAME)                                                                                    \
    bool NAME(const QStyleOption* o, QPainter* p, const QWidget* w) const override                           \
    {                                                                                                        \
        Q_UNUSED(p);                                                                                         \
        record(#NAME, o, w);                                                                                 \
        return claiming();                                                                                   \
    }
// A void operation cannot decline by its result, so declining here means calling the base class to
// draw.
#define RECORD_VOID(NAME)                                                                                    \
    void NAME(const QStyleOption* o, QPainter* p, const QWidget* w) const override                           \
    {                                                                                                        \
        record(#NAME, o, w);                                                                                 \
        if (!claiming())                                                                                     \
            RibbonPaintManager2013::NAME(o, p, w);                                                           \
    }
    RECORD_BOOL(drawToolBar)
    RECORD_BOOL(drawIndicatorDockWidgetResizeHandle)
    RECORD_BOOL(drawPanelMenu)
    RECORD_BOOL(drawFrameMenu)
    RECORD_BOOL(drawIndicatorMenuCheckMark)
    RECORD_BOOL(drawPanelStatusBar)
    RECORD_BOOL(drawSizeGrip)
    RECORD_BOOL(drawMenuSeparator)
    RECORD_BOOL(drawPanelButtonTool)
    RECORD_BOOL(drawRibbonMainWindowFrame)
    RECORD_VOID(drawRibbonBar)
    RECORD_VOID(drawRibbonGroups)
    RECORD_VOID(drawGroup)
    RECORD_VOID(drawReducedGroup)
    RECORD_VOID(drawTabShape)
    RECORD_VOID(drawTabShapeLabel)
    RECORD_VOID(drawQuickAccessButton)
    RECORD_VOID(drawOptionButton)
#undef RECORD_BOOL
#undef RECORD_VOID

    bool drawIndicatorArrow(QStyle::PrimitiveElement, const QStyleOption* o, QPainter*,
                            const QWidget* w) const override
    {
        // Written out because its extra PrimitiveElement parameter does not fit the macro; the
        // element is not logged.
        record("drawIndicatorArrow", o, w);
        return claiming();
    }
};
