#pragma once

#include "HarloRibbonExport.h"
#include "RibbonPageSystemPopupListCaption.h"

#include <QList>
#include <QPointer>
#include <QRect>

class QAction;

namespace HarloRibbon {

// The recent-document page of the system popup: numbered entries under a caption. Choosing
// an entry (click, Return, or its number) emits openRecentFile with its path and closes the
// popup.
class HARLORIBBON_EXPORT RibbonPageSystemRecentFileList : public RibbonPageSystemPopupListCaption
{
    Q_OBJECT
public:
    explicit RibbonPageSystemRecentFileList(const QString& caption, QWidget* parent = nullptr);

    // The number of entries (0 to 20); the files beyond it are not shown.
    void setSize(int size);
    int getSize() const { return m_entries.size(); }
    QAction* getCurrentAction() const { return m_current; }
    QRect entryRect(int index) const;
    QSize sizeHint() const override;

public slots:
    void updateRecentFileActions(const QStringList& files);

signals:
    void openRecentFile(const QString& file);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int entryHeight() const;
    int entryAt(const QPoint& pos) const;
    void setCurrent(QAction* action);
    void open(QAction* action);

    QList<QAction*> m_entries;
    QPointer<QAction> m_current;
    bool m_pressed = false;
};

} // namespace HarloRibbon
