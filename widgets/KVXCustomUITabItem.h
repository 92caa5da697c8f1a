#pragma once

#include "KVXCustomUIButton.h"

namespace customui {

// A tab of the drawn tab bar: a blue underline and title when selected.
class KVXUISTYLE_EXPORT KVXCustomUITabItem : public KVXCustomUIButton
{
    Q_OBJECT
public:
    KVXCustomUITabItem() = default;

protected:
    void drawBackground(QPainter* painter) override;
    void drawForeground(QPainter* painter) override;
};

} // namespace customui
