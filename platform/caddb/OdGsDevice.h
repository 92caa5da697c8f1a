#pragma once

#include "OdGsDCRect.h"
#include "OdGsView.h"

#include <cstdint>
#include <vector>

class QPainter;

namespace caddb {

using ODCOLORREF = uint32_t; // 0x00BBGGRR
inline ODCOLORREF ODRGB(int r, int g, int b)
{
    return uint32_t(r & 0xFF) | (uint32_t(g & 0xFF) << 8) | (uint32_t(b & 0xFF) << 16);
}

// A drawing surface with its views, drawn with QPainter: the window hands its painter over for each
// paint (setPaintTarget) and update() draws every visible view into it.
class CADDB_EXPORT OdGsDevice : public OdRxObject
{
    CADDB_DECLARE_MEMBERS(OdGsDevice)

public:
    OdGsDevice() = default;
    ~OdGsDevice() override;

    static OdSmartPtr<OdGsDevice> createObject();

    // The device's rectangle: lower-left (0, height) to upper-right (width, 0) for a window.
    virtual void onSize(const OdGsDCRect& rect);
    void getSize(OdGsDCRect& rect) const { rect = m_size; }
    int width() const;
    int height() const;

    virtual void invalidate();
    bool isValid() const { return m_valid; }
    // Draws the visible views into the paint target; nothing without one.
    virtual void update();
    // Draws on from the cursor (a default one at first) until the deadline; true when every view is
    // drawn whole. For windows that draw a large picture in pieces between events.
    bool updateSome(GsDrawCursor& at, const QDeadlineTimer& deadline);
    // Makes every view's picture now, on any thread, so that the first update only draws.
    void prepare();
    void setPaintTarget(QPainter* painter) { m_painter = painter; }
    QPainter* paintTarget() const { return m_painter; }

    void setBackgroundColor(ODCOLORREF color) { m_background = color; }
    ODCOLORREF getBackgroundColor() const { return m_background; }
    void setLogicalPalette(const ODCOLORREF* palette, int count);
    const std::vector<ODCOLORREF>& getLogicalPalette() const { return m_palette; }

    OdGsViewPtr createView(const OdGsClientViewInfo* info = nullptr);
    void addView(OdGsView* view);
    bool eraseView(OdGsView* view);
    int numViews() const { return static_cast<int>(m_views.size()); }
    OdGsView* viewAt(int index) const;

private:
    OdGsDCRect m_size;
    bool m_valid = false;
    QPainter* m_painter = nullptr;
    ODCOLORREF m_background = 0;
    std::vector<ODCOLORREF> m_palette;
    std::vector<OdGsViewPtr> m_views;
};

using OdGsDevicePtr = OdSmartPtr<OdGsDevice>;

} // namespace caddb
