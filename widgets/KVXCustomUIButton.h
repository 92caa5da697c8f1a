/*
 * Declares a button that is a QObject but no widget: it gets no events and paints nothing on
 * screen by itself. The owner feeds it a status and a position, reads the cached image and draws
 * it. A change to Press is what emits clicked. Subclasses override the two drawing steps, which
 * run inside the setters.
 */
#pragma once

#include "KVXUIStyleExport.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QObject>
#include <QPoint>

class QPainter;
class QPixmap;

namespace customui {

enum KVXButtonStatus
{
    Normal = 0,
    Hover = 1,
    Press = 2,
};

// A drawn, window-less button: its owner positions it and paints its cached image. The size follows the title
// within the minimum and maximum bounds unless it is fixed.
class KVXUISTYLE_EXPORT KVXCustomUIButton : public QObject
{
    Q_OBJECT
public:
    KVXCustomUIButton();
    ~KVXCustomUIButton() override;

    void setTitle(const QString& title);
    QString title() const { return m_title; }
    void setSize(int w, int h);
    void setMinSize(int w, int h);
    void setMaxSize(int w, int h);
    void setFixedSize(int w, int h);
    int width() const { return m_width; }
    int height() const { return m_height; }
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setStatus(KVXButtonStatus status);
    KVXButtonStatus status() const { return m_status; }
    bool hover() const { return m_status == Hover; }
    bool press() const { return m_status == Press; }
    void setTitleFont(QFont font);
    QFont titleFont() const { return m_titleFont; }
    void setContentMargins(int left, int top, int right, int bottom);
    QMargins contentMargins() const { return m_margins; }
    void setTitleColor(QColor color);
    QColor titleColor() const { return m_titleColor; }
    void setBackgroundColor(QColor color);
    QColor backgroundColor() const { return m_backgroundColor; }
    // Null until the button is first made visible. The button owns the pixmap and replaces it when
    // the size changes, so fetch it for each use.
    QPixmap* getPixMap() const { return m_pixmap; }
    // Only stores the point for the owner; the image does not depend on it.
    void setPos(int x, int y);
    QPoint pos() const { return m_pos; }
    void setID(int id) { m_id = id; }
    int id() const { return m_id; }

signals:
    void clicked(const QString& title, KVXCustomUIButton* button);

protected:
    // Called with a painter on the cached image, whose origin is the button's own corner, not its
    // position.
    virtual void drawBackground(QPainter* painter);
    virtual void drawForeground(QPainter* painter);
    void drawCustomButton(QPainter* painter);
    // The title's rectangle inside the margins, moved 2 px right and down while pressed.
    QRect titleRect() const;
    void drawTitle(QPainter* painter, const QColor& color);

private:
    void updateSize();
    void updatePix();

    KVXButtonStatus m_status = Normal;
    QString m_title;
    int m_width = 100;
    int m_height = 30;
    // The setters keep each minimum at or below its maximum. The default heights are equal, so the
    // height stays at 30 until a bound changes.
    int m_minWidth = 20;
    int m_minHeight = 30;
    int m_maxWidth = 200;
    int m_maxHeight = 30;
    bool m_selected = false;
    QFont m_titleFont;
    QColor m_titleColor{QStringLiteral("#000000")};
    QColor m_backgroundColor{QStringLiteral("#FFFFFF")};
    // While true, updateSize does nothing; setting a size or a bound by another setter ends it.
    bool m_fixedSize = false;
    // Starts hidden, so setters called before the first show cost no painting.
    bool m_visible = false;
    QMargins m_margins;
    QPoint m_pos;
    int m_id = 0;
    QPixmap* m_pixmap = nullptr;
};

} // namespace customui
