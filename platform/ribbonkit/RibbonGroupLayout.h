#pragma once

#include <QLayout>
#include <QList>

namespace HarloRibbon {

class RibbonGroup;

// Lays a group's controls out the ribbon way: large buttons and tall widgets take a whole
// column, small controls stack three to a column (or, with controls grouping, run along two
// rows), separators are full-height lines. Item i is the control of the group's action i.
class RibbonGroupLayout : public QLayout
{
public:
    explicit RibbonGroupLayout(RibbonGroup* group);
    ~RibbonGroupLayout() override;

    void insertControl(int index, QWidget* widget);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return m_items.size(); }
    QSize sizeHint() const override;
    QSize minimumSize() const override { return sizeHint(); }
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

private:
    // Places the controls within the content area; returns the width used.
    int arrange(const QRect& area, bool apply) const;
    bool isLarge(QLayoutItem* item, int rowHeight) const;

    RibbonGroup* m_group;
    QList<QLayoutItem*> m_items;
    mutable QSize m_hint;
};

} // namespace HarloRibbon
