#pragma once

#include "HarloRibbonExport.h"

#include <QSize>
#include <QVector>
#include <QWidget>

class QToolButton;

namespace HarloRibbon {

class RibbonGalleryItem;

// A strip of pictures in a ribbon group, scrolled a row at a time with the buttons at its
// right or the wheel. The selected item is the one under the mouse; a click checks it.
class HARLORIBBON_EXPORT RibbonGallery : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonGallery(QWidget* parent = nullptr);
    ~RibbonGallery() override;

    RibbonGalleryItem* addItem(const QIcon& icon, const QString& caption);
    void removeItem(int index);
    void clear();
    int itemCount() const { return m_items.size(); }
    RibbonGalleryItem* getItem(int index) const;

    // The item under the mouse, else -1.
    int getSelectedItem() const { return m_selected; }
    void setSelectedItem(int index);
    int checkedItem() const { return m_checked; }
    void setCheckedItem(int index);
    // Where the item is drawn, in the gallery's coordinates; empty when scrolled out of view.
    QRect getDrawItemRect(int index) const;

    void setItemSize(const QSize& size);
    QSize itemSize() const { return m_itemSize; }
    void setColumnCount(int columns);
    int firstVisibleRow() const { return m_firstRow; }
    void scrollToRow(int row);

    QSize sizeHint() const override;

signals:
    void itemClicked(RibbonGalleryItem* item);
    void selectionChanged(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int columns() const;
    int rowCount() const;
    int visibleRows() const;
    QRect itemArea() const;
    int itemAt(const QPoint& pos) const;
    void updateButtons();

    QVector<RibbonGalleryItem*> m_items;
    QSize m_itemSize{56, 56};
    int m_columns = 5;
    int m_firstRow = 0;
    int m_selected = -1;
    int m_checked = -1;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

} // namespace HarloRibbon
