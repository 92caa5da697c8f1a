#pragma once

#include "ViewDeckExport.h"

#include <QModelIndex>
#include <QWidget>

class QFileSystemModel;
class QTreeView;

// The "Dir View" dock: the whole file system as a tree that lists only the files the viewer opens, and
// tells which file was double-clicked.
class VIEWDECK_EXPORT DirViewer : public QWidget
{
    Q_OBJECT

public:
    explicit DirViewer(QWidget* parent = nullptr);

    // The folder to show expanded and current; applied by the next slotLoadModel.
    void setRootPath(const QString& path) { m_rootPath = path; }
    QString rootPath() const { return m_rootPath; }
    // The root path from the viewer's last directory.
    void takeLastDir();

    QTreeView* treeView() const { return m_treeView; }
    QFileSystemModel* model() const { return m_model; }

    static QStringList nameFilters();

signals:
    void fileDoubleClicked(QString fileName);

public slots:
    void doubleClicked(QModelIndex index);
    // Gives the tree its model again and selects and expands the root path.
    void slotLoadModel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Scrolls the root path back to the top while the folders above it are still being listed, until the
    // user scrolls or clicks.
    void keepRootPathInSight(const QString& loadedFolder);

    QTreeView* m_treeView;
    QFileSystemModel* m_model;
    QString m_rootPath;
    bool m_followRootPath = false;
};
