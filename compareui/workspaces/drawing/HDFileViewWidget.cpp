#include "workspaces/drawing/HDFileViewWidget.h"

#include "KVXAppInfo.h"
#include "KVXPushButton.h"
#include "io/GDwgFileImporter.h"
#include "model/GCadModelContainer.h"
#include "model/GMemoryRelease.h"
#include "model/GPoolMap.h"
#include "model/GThreadHelper.h"
#include "model/ICadModel.h"
#include "scene/GSceneService.h"
#include "scene/ISceneCamera.h"
#include "viewers/DWGViewer.h"
#include "workspaces/drawing/HDImportModelJob.h"
#include "workspaces/shared/CompareFileCheck.h"
#include "workspaces/shared/FileViewChrome.h"
#include "workspaces/shared/FileViewNote.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <memory>

QString HDFileViewWidget::s_lastDir;

HDFileViewWidget::HDFileViewWidget(QWidget* parent, bool showClose) : QWidget(parent)
{
    const QString images = KVXAppInfo::getInstance()->appInfoData(ProductImagesPath);
    QWidget* emptyPage = makeEmptyPage(images);
    QWidget* titleBar = makeTitleBar(images, showClose);

    m_viewer = new DWGViewer(this);
    m_sceneService = new GSceneService(false);
    *m_sceneService->getDrawFlags() |= DrawHighlighted;
    m_container = new GCadModelContainer();

    auto* drawingPage = new QWidget(this);
    auto* column = new QVBoxLayout(drawingPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar, 0);
    column->addWidget(m_viewer, 1);

    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_pages->setSpacing(0);
    m_pages->addWidget(emptyPage);
    m_pages->addWidget(drawingPage);

    // Above both pages, outside the layout.
    m_note = new FileViewNote(this);
    // A page shown later must not cover it.
    connect(m_pages, &QStackedLayout::currentChanged, m_note, &QWidget::raise);
}

HDFileViewWidget::~HDFileViewWidget()
{
    // The viewer (a child, deleted after this body) must not reach the service; the service stops
    // listening to its model before the container frees the models. A model still loading belongs to
    // the load in progress, which frees it once its job is done.
    m_viewer->setSceneService(nullptr);
    delete m_sceneService;
    delete m_container;
}

QWidget* HDFileViewWidget::makeEmptyPage(const QString& images)
{
    QWidget* page = FileViewChrome::makeEmptyPage(this, images, m_openButton);
    connect(m_openButton, &QPushButton::clicked, this, qOverload<bool>(&HDFileViewWidget::onOpen));
    return page;
}

QWidget* HDFileViewWidget::makeTitleBar(const QString& images, bool showClose)
{
    const FileViewChrome::TitleBarLook look{QStringLiteral("icon_close_dwg.png"),
                                            QStringLiteral("icon_close_dwg.png"),
                                            QStringLiteral("background-color:#191E24"),
                                            QStringLiteral("background-color:rgba(0, 0, 0, 0); color:white")};
    QWidget* bar = FileViewChrome::makeTitleBar(this, images, look, showClose, m_closeButton, m_fileLabel);
    connect(m_closeButton, &QPushButton::clicked, this, &HDFileViewWidget::onClose);
    return bar;
}

ICadModel* HDFileViewWidget::model() const
{
    return m_sceneService->getModel();
}

int HDFileViewWidget::currentPage() const
{
    return m_pages->currentIndex();
}

QString HDFileViewWidget::fileLabelText() const
{
    return m_fileLabel->text();
}

void HDFileViewWidget::setNote(const QString& text)
{
    m_note->say(text);
}

QString HDFileViewWidget::note() const
{
    return m_note->text();
}

QString HDFileViewWidget::openFileFilter()
{
    return QStringLiteral("All Files (*.dwg *.dxf *.pdf)");
}

QString HDFileViewWidget::drawingFileFilter()
{
    return QStringLiteral("Drawings (*.dwg *.dxf)");
}

bool HDFileViewWidget::offers(const QString& file) const
{
    // The patterns between the filter's parentheses, as the file dialog reads them.
    const int open = m_fileFilter.indexOf(QLatin1Char('('));
    const int close = m_fileFilter.lastIndexOf(QLatin1Char(')'));
    const QString patterns =
        open >= 0 && close > open ? m_fileFilter.mid(open + 1, close - open - 1) : m_fileFilter;
    return QDir::match(patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts), QFileInfo(file).fileName());
}

void HDFileViewWidget::open(const QString& file, bool isClicked, QString layout)
{
    if (file == m_fileName && layout == m_layoutName)
        return;
    // Loading runs the event loop: a second open meanwhile would load over the first.
    if (m_loading)
        return;
    QPointer<HDFileViewWidget> self(this);
    m_loading = true;
    m_closedWhileLoading = false;
    m_pages->setCurrentIndex(DrawingPage);
    m_opened = false;
    m_viewer->showWaiting();
    QCoreApplication::processEvents();
    // A large drawing's scene is built with it, away from the window: its first paint only draws.
    auto scene = std::make_unique<GScene>();
    HDDrawingStamp stamp;
    ICadModel* loaded = self ? loadModel(file, layout, nullptr, scene.get(), &stamp) : nullptr;
    if (!self)
        return;
    m_loading = false;
    m_viewer->hideWaiting();
    // Closed by the user while it loaded: the empty page stays.
    if (!loaded || m_closedWhileLoading) {
        poolDelete(std::move(scene));
        // A view that showed no drawing before offers its open button again.
        if (m_fileName.isEmpty())
            m_pages->setCurrentIndex(EmptyPage);
        emit openStopped(file, !loaded);
        return;
    }

    showModel(loaded, scene.get());
    poolDelete(std::move(scene));
    m_fileLabel->setText(QStringLiteral("[%1]").arg(QFileInfo(file).fileName()));
    m_fileName = file;
    m_layoutName = layout;
    m_stamp = stamp;
    m_opened = true;
    s_lastDir = QFileInfo(file).absolutePath();
    emit opened(file, isClicked);
    // The receivers have moved on to the new drawing: the one shown before goes, unless still read.
    if (self)
        freeModelsNotInUse();
}

void HDFileViewWidget::holdModel(ICadModel* model)
{
    if (model)
        ++m_holds[model];
}

void HDFileViewWidget::releaseModel(ICadModel* model)
{
    auto held = m_holds.find(model);
    if (held == m_holds.end())
        return;
    if (--*held == 0)
        m_holds.erase(held);
    freeModelsNotInUse();
}

int HDFileViewWidget::modelCount() const
{
    return m_container->size();
}

void HDFileViewWidget::freeModelsNotInUse()
{
    bool freed = false;
    for (int i = m_container->size() - 1; i >= 0; --i) {
        ICadModel* model = m_container->get(i);
        if (model != m_shown && !m_holds.contains(model)) {
            m_container->removeModel(model);
            freed = true;
        }
    }
    if (freed)
        GMemoryRelease::request();
}

ISingleSceneService* HDFileViewWidget::sceneService() const
{
    return m_sceneService;
}

bool HDFileViewWidget::adoptScene(GScene& scene, ICadModel* builtFrom)
{
    return m_sceneService->adoptScene(scene, builtFrom);
}

void HDFileViewWidget::showModel(ICadModel* loaded, GScene* scene)
{
    m_sceneService->setTempEdo(nullptr);
    m_sceneService->setModel(loaded);
    m_sceneService->setColorByState(false);
    m_shown = loaded;
    m_viewer->setSceneService(m_sceneService);
    m_sceneService->invalidate();
    // The scene is left holding the one shown before. It is empty when the model was read before.
    if (scene && !scene->nodes1.empty())
        m_sceneService->adoptScene(*scene, loaded);
    m_viewer->refresh();
    m_sceneService->getCamera()->zoomToBox(m_sceneService->getBoundingBox());
    m_viewer->refresh();
}

ICadModel* HDFileViewWidget::loadModel(const QString& file, const QString& layout, ICadLayers* layers,
                                       GScene* scene, HDDrawingStamp* stamp)
{
    if (ICadModel* found = m_container->findModel(file, layout)) {
        if (stamp)
            *stamp = HDDrawingStamp::ofFile(file);
        return found;
    }
    // The model and the job belong to this call, not to the view: the view may be deleted while the
    // wait below runs the event loop, and the job must finish before its model goes.
    std::unique_ptr<ICadModel> loaded(m_container->createModel());
    HDImportModelJob job(file, loaded.get(), layout, layers);
    // A drawing read anew is compared with nothing yet: its own colours.
    job.prepareScene(scene, false);
    QPointer<HDFileViewWidget> self(this);
    GThreadHelper* helper = GThreadHelper::instance();
    helper->addJob(&job);
    helper->waitForJob(&job);
    if (!self)
        return nullptr;
    if (job.isFailed()) {
        // A file that is gone or locked says so; a damaged one says what the reader found wrong.
        QString reason = CompareFileCheck::reasonOf(file);
        if (reason.isEmpty())
            reason = readerReason(job.errorString());
        const QString failed = tr("Open drawing file %1 failed.").arg(file);
        tell(reason.isEmpty() ? failed : failed + QLatin1Char('\n') + reason);
        return nullptr;
    }
    if (stamp)
        *stamp = job.drawingStamp();
    m_container->addModel(loaded.get());
    return loaded.release();
}

QString HDFileViewWidget::readerReason(const QString& error)
{
    // The reader's words, as a line of their own.
    QString reason = error.trimmed();
    if (reason.isEmpty())
        return reason;
    reason[0] = reason[0].toUpper();
    if (!reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    return reason;
}

void HDFileViewWidget::tell(const QString& text)
{
    // On the heap: the view (its parent) may be deleted while the box waits for the user.
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Information, tr("Prompt"), text, QMessageBox::Ok, this);
    box->exec();
    delete box.data();
}

void HDFileViewWidget::close()
{
    const bool wasShown = !m_fileName.isEmpty();
    m_closedWhileLoading = m_loading;
    m_opened = false;
    m_fileName.clear();
    m_fileLabel->clear();
    m_sceneService->setModel(nullptr);
    m_sceneService->setTempEdo(nullptr);
    m_sceneService->invalidate();
    m_viewer->refresh();
    m_pages->setCurrentIndex(EmptyPage);
    if (wasShown)
        emit closed();
}

QStringList HDFileViewWidget::getLayoutNames(const QString& file, bool reload)
{
    if (reload) {
        m_layoutNames.clear();
        GDwgFileImporter importer(file);
        importer.getLayoutNames(m_layoutNames);
    }
    return m_layoutNames;
}

void HDFileViewWidget::setDifferItems(GDifferItems* items)
{
    if (!m_sceneService)
        return;
    m_sceneService->showCompareResult(items ? 1 : 0);
    m_viewer->refresh();
}

bool HDFileViewWidget::showOwnColours()
{
    if (!m_sceneService->isColorByState())
        return false;
    m_sceneService->setColorByState(false);
    return true;
}

void HDFileViewWidget::redraw()
{
    m_sceneService->invalidate();
    m_viewer->refresh();
}

void HDFileViewWidget::setPanEnable(bool on)
{
    m_viewer->setPanEnable(on);
}

void HDFileViewWidget::setDrawTempEnable(bool on)
{
    m_viewer->setDrawTempEnable(on);
}

void HDFileViewWidget::onClose()
{
    close();
}

void HDFileViewWidget::onOpen(bool)
{
    onOpen();
}

void HDFileViewWidget::onOpen()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Open File"), s_lastDir, m_fileFilter);
    if (file.isEmpty())
        return;
    // A name typed into the dialog passes its filter.
    if (!offers(file)) {
        tell(tr("%1 cannot be opened here. Choose a file of these kinds: %2")
                 .arg(QDir::toNativeSeparators(file), m_fileFilter));
        return;
    }
    open(file, true, QStringLiteral("Model"));
}

void HDFileViewWidget::onCurrentIndexChanged(QString) {}

void HDFileViewWidget::onCurrentTextChanged(QString) {}

void HDFileViewWidget::onEditTextChanged(QString) {}

void HDFileViewWidget::onActivated(QString text)
{
    open(text, true, QStringLiteral("Model"));
}
