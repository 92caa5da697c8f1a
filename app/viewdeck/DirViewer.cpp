#include "DirViewer.h"

#include "KVXStyleHelper.h"
#include "KVXUtilityApp.h"
#include "ViewerModuleGroupFrame.h"
#include "hxBizEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

DirViewer::DirViewer(QWidget* parent) : QWidget(parent)
{
    m_treeView = new QTreeView(this);
    m_treeView->setAnimated(false);
    m_treeView->setSortingEnabled(false);
    m_treeView->setHeaderHidden(true);
    connect(m_treeView, &QTreeView::doubleClicked, this, &DirViewer::doubleClicked);

    m_model = new QFileSystemModel(this);
    m_model->setNameFilters(nameFilters());
    m_model->setNameFilterDisables(false);
    m_model->setFilter(QDir::AllDirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot);
    m_model->setResolveSymlinks(false);
    m_model->setRootPath(QString());
    // Folders are listed by a background thread: the rows above the root path arrive after it is shown,
    // some after their folder says it is loaded. The root path stays in sight until the user moves the view.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, &DirViewer::keepRootPathInSight);
    // Queued: the tree takes the new rows into its layout first.
    connect(
        m_model, &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex& parent) { keepRootPathInSight(m_model->filePath(parent)); },
        Qt::QueuedConnection);
    // The model sorts a folder's rows a moment after they come (at once for a small folder, after
    // each batch for a crowded one): a sort moves the root path's row without a scroll, so it is
    // brought back into sight after the tree took the new order.
    connect(
        m_model, &QAbstractItemModel::layoutChanged, this, [this] { keepRootPathInSight(m_rootPath); },
        Qt::QueuedConnection);
    connect(m_treeView->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { m_followRootPath = false; });
    connect(m_treeView, &QTreeView::pressed, this, [this] { m_followRootPath = false; });
    // The dock may be laid out only after the folders on the way are listed: its first size scrolls too.
    m_treeView->viewport()->installEventFilter(this);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_treeView);
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));

    if (auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance()))
        if (hxBizEngine* engine = app->getBizEngine())
            connect(engine, &hxBizEngine::sigLoginFinished, this, &DirViewer::slotLoadModel,
                    Qt::UniqueConnection);
    // Listed from the start: a user who never logs in still browses the folders.
    slotLoadModel();
}

QStringList DirViewer::nameFilters()
{
    return {QStringLiteral("*.pdf"), QStringLiteral("*.dwg"), QStringLiteral("*.dxf"),
            QStringLiteral("*.png"), QStringLiteral("*.bmp"), QStringLiteral("*.jpg"),
            QStringLiteral("*.jpeg")};
}

void DirViewer::takeLastDir()
{
    m_rootPath = ViewerModuleGroupFrame::lastDir();
}

void DirViewer::doubleClicked(QModelIndex index)
{
    if (!index.isValid() || m_model->isDir(index))
        return;
    const QFileInfo info = m_model->fileInfo(index);
    if (info.isFile())
        emit fileDoubleClicked(info.absoluteFilePath());
}

void DirViewer::slotLoadModel()
{
    m_treeView->setModel(m_model);
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_treeView->hideColumn(column);
    const QModelIndex root = m_rootPath.isEmpty() ? QModelIndex() : m_model->index(m_rootPath);
    m_followRootPath = root.isValid();
    if (root.isValid()) {
        m_treeView->setCurrentIndex(root);
        // The folders above it open too, and the tree scrolls to it: the user sees the last folder's files.
        for (QModelIndex folder = root; folder.isValid(); folder = folder.parent())
            m_treeView->expand(folder);
        m_treeView->scrollTo(root, QAbstractItemView::PositionAtTop);
    }
}

void DirViewer::keepRootPathInSight(const QString& loadedFolder)
{
    if (!m_followRootPath || m_rootPath.isEmpty() || m_treeView->model() != m_model)
        return;
    // Only a folder on the way to the root path moves it; folders the user opens later do not.
    const QString root = QDir::cleanPath(m_rootPath);
    const QString loaded = QDir::cleanPath(loadedFolder);
    const bool above =
        root == loaded ||
        root.startsWith(loaded.endsWith(QLatin1Char('/')) ? loaded : loaded + QLatin1Char('/'));
    const QModelIndex index = m_model->index(root);
    if (above && index.isValid())
        m_treeView->scrollTo(index, QAbstractItemView::PositionAtTop);
}

bool DirViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_treeView->viewport() && event->type() == QEvent::Resize && m_followRootPath) {
        const QModelIndex root = m_model->index(QDir::cleanPath(m_rootPath));
        if (root.isValid())
            m_treeView->scrollTo(root, QAbstractItemView::PositionAtTop);
    }
    // A name the dock cuts short is read whole in its tip.
    if (watched == m_treeView->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = m_treeView->indexAt(help->pos());
        if (index.isValid()) {
            QToolTip::showText(help->globalPos(), m_model->fileName(index), m_treeView->viewport(),
                               m_treeView->visualRect(index));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
