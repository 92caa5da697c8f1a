#pragma once

#include "IRibbonStylePageSystemRecentFileList.h"

#include "RibbonPageSystemRecentFileList.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVector>

class QStyleOptionMenuItem;

// The recent-document page of the system popup: numbered entries with an icon per file suffix; an entry
// whose file is missing is shown disabled with a remove picture that takes it off the list. Files are
// checked when the list is shown and on every update.
class HWMRibbonPageSystemRecentFileList : public HarloRibbon::RibbonPageSystemRecentFileList,
                                          public IRibbonStylePageSystemRecentFileList
{
    Q_OBJECT
    Q_INTERFACES(IRibbonStylePageSystemRecentFileList)
public:
    // The caption band above the entries.
    static constexpr int kCaptionHeight = 27;
    static constexpr int kWidth = 340;
    static constexpr int kMaxEntries = 20;
    // The style's elements: the remove picture of an entry, the default file icon.
    static constexpr int PE_RecentFileRemove = int(0xFF00000E);
    static constexpr int SP_RecentFile = int(0xF0000001);

    explicit HWMRibbonPageSystemRecentFileList(const QString& caption, QWidget* parent = nullptr);
    ~HWMRibbonPageSystemRecentFileList() override;

    QSize sizeHint() const override;
    virtual int contentHeight() const;
    virtual void paintEntries(QPaintEvent* event, QPainter* painter);
    virtual void setMaxFileCount(int count);
    virtual int fileCount() const;
    QAction* currentAction() const override;
    void setSuffixIcon(const QString& suffix, const QString& iconPath);
    void setRightButtonOpens(bool opens);
    QList<QAction*> entryActions() const { return m_actions; }
    QStringList files() const { return m_files; }
    // The entry's rectangle (empty for a hidden entry).
    QRect entryRect(int index) const;

public slots:
    virtual void updateRecentFileActions(const QStringList& files);

signals:
    void deleteRecentFile(const QString& file);

protected:
    virtual void fileActionUpdated(const QString& file, QAction* action);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateGeometries();
    void initEntryOption(QStyleOptionMenuItem* option, const QAction* action) const;
    int indexAt(const QPoint& pos) const;
    void setCurrent(QAction* action);
    void open(QAction* action);
    bool removeAt(int index, const QPoint& pos);
    QAction* nextSelectable(int from, int step) const;
    bool selectable(int index) const;
    bool openByMnemonic(QKeyEvent* event);

    bool m_geometryDirty = true;
    bool m_pressed = false;
    bool m_rightButtonOpens = true;
    QPointer<QAction> m_current;
    QList<QAction*> m_actions;
    QStringList m_files;
    int m_contentHeight = 0;
    bool m_hasCheckableItems = false;
    QVector<QRect> m_rects;
    QHash<QString, QString> m_suffixIcons;
};
