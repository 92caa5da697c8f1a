#pragma once

#include "KVXCommonExport.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

// The magnifier that follows the cursor over the frozen screen: an enlarged view of the pixels around the
// cursor with a cross-hair, the current size and the colour of the pixel under the cursor.
class KVXCOMMON_EXPORT OEAmplifier : public QWidget
{
    Q_OBJECT
public:
    OEAmplifier(std::shared_ptr<QPixmap> originPainting, QWidget* parent);

    int sideLength() const { return m_sideLength; }
    int imageHeight() const { return m_imageHeight; }
    QPoint cursorPoint() const { return m_cursorPoint; }
    QSize sizeValues() const { return QSize(m_width, m_height); }
    // The colour line: "RGB:(r,g,b)" of the pixel under the cursor.
    QString colourText() const;

public slots:
    void onSizeChange(int w, int h);
    void onPostionChange(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintImage(QPainter& painter);

    int m_width = -1;
    int m_height = -1;
    QPoint m_cursorPoint;
    int m_sideLength;
    int m_imageHeight;
    std::shared_ptr<QPixmap> m_originPainting;
};
