#pragma once

#include "ViewDeckExport.h"

#include <QList>
#include <QWidget>

class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class VNLPdfBookMark;

// The "Pages" panel of the viewer: a page list ("All" with "P-1" .. "P-n") and the bookmark tree of the
// current PDF. Refills never report a current-item change.
class VIEWDECK_EXPORT TPdfBookMarkWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TPdfBookMarkWidget(QWidget* parent = nullptr);

    // The bookmarks belong to the PDF viewer; items keep their addresses (Qt::UserRole, 64-bit).
    void setBookMarks(const QList<VNLPdfBookMark*>& bookMarks, VNLPdfBookMark* current);
    void setPages(int pageCount, int currentPage);
    // Selects the page shown and makes it the current item, silently.
    void selectPage(int page);

    QTabWidget* tabWidget() const { return m_tabWidget; }
    QTreeWidget* bookMarkTree() const { return m_bookMarkTree; }
    QTreeWidget* pageList() const { return m_pageList; }

signals:
    void pdfPageCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void pdfBookMarkCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void tabChanged(QString tab);

public slots:
    void onTabChanged(int index);

private:
    QTreeWidgetItem* addBookMark(VNLPdfBookMark* bookMark, QTreeWidgetItem* parent, VNLPdfBookMark* current);

    QTabWidget* m_tabWidget;
    QTreeWidget* m_bookMarkTree;
    QTreeWidget* m_pageList;
    QTreeWidgetItem* m_currentBookMarkItem = nullptr;
};
