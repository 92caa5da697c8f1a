/*
 * Shows two drawings and their overlay, compares them and keeps the log in step. compare() runs
 * the worker under a modal dialog, and the worker's result comes back through onCompareDone(),
 * which rebuilds the overlay and, when asked, adds a log entry. A record chosen in the log goes
 * the other way: replay() opens its files, restores its options and calls compare() without
 * logging. All of this runs on the GUI thread; only the comparison itself works on the databases
 * from elsewhere, so the viewers are held while it does.
 */
#include "workspaces/caddb/TCADCompareWidgets.h"

#include "KVXStyleHelper.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadModel.h"
#include "results/GDifferItems.h"
#include "results/HDCompareInfo.h"
#include "results/HDCompareLog.h"
#include "results/HDCompareRecord.h"
#include "shx/GShxFontSet.h"
#include "workspaces/caddb/TCADCalcParamsThread.h"
#include "workspaces/caddb/TCADCombineViewWidget.h"
#include "workspaces/caddb/TCADCompareParameterWidget.h"
#include "workspaces/caddb/TCADCompareProgressDialog.h"
#include "workspaces/caddb/TCADCompareThread.h"
#include "workspaces/caddb/TCADFileViewWidget.h"
#include "workspaces/caddb/TCADPropertyWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GLayerForm.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <memory>

Q_LOGGING_CATEGORY(lcTCADWorkspace, "contrava.workspaces.caddb")

namespace {

// Re-entry guard of onSyncTempEdo (GUI thread only).
int s_syncDepth = 0;

} // namespace

TCADCompareWidgets::TCADCompareWidgets(HDCompareLogWidget* logWidget, TCADCompareParameterWidget* parameters,
                                       TCADPropertyWidget* properties, GDiffItemForm* differences,
                                       GLayerForm* layers, QWidget* parent)
    : CompareWidgetsBase(parent), m_logWidget(logWidget), m_parameters(parameters), m_properties(properties),
      m_differences(differences), m_layers(layers)
{
    GDWGCompareOptions::registerMetaType();
    // The lists are arguments of the worker's done signal. It crosses to the GUI thread as a
    // queued call, which needs a registered type to copy them.
    qRegisterMetaType<QList<ICadEdo*>>("QList<ICadEdo*>");

    m_view1 = new TCADFileViewWidget(this, false);
    m_view1->setFileNameTipFormat(QStringLiteral("  File 1: %1  "));
    connect(m_view1, &TCADFileViewWidget::opened, this, &TCADCompareWidgets::onView1Opened);
    m_view2 = new TCADFileViewWidget(this, false);
    m_view2->setFileNameTipFormat(QStringLiteral("  File 2: %1  "));
    connect(m_view2, &TCADFileViewWidget::opened, this, &TCADCompareWidgets::onView2Opened);
    m_view3 = new TCADCombineViewWidget(this);
    connectCameras();

    layOutViews(m_view1, m_view2, m_view3);

    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
    GShxFontSet::init(QCoreApplication::applicationDirPath() + QStringLiteral("/font/"));
}

TCADCompareWidgets::~TCADCompareWidgets()
{
    // Our own hold on the font set; another workspace's stays in force.
    GShxFontSet::shutdown();
}

void TCADCompareWidgets::connectCameras()
{
    // Whichever of the three the user moves, the other two take its camera. The viewers' slot is
    // theirs to call, so the connections go by signature.
    TCADViewer* v1 = m_view1->viewer();
    TCADViewer* v2 = m_view2->viewer();
    TCADViewer* v3 = m_view3;
    // Each ordered pair of the three viewers appears once, which makes six links. A new viewer
    // would need a link to and from each of the others.
    const QPair<TCADViewer*, TCADViewer*> links[] = {{v1, v2}, {v1, v3}, {v2, v1},
                                                     {v2, v3}, {v3, v1}, {v3, v2}};
    for (const auto& link : links)
        if (!connect(link.first, SIGNAL(cameraChanged(caddb::OdGsView*)), link.second,
                     SLOT(onCameraChanged(caddb::OdGsView*))))
            qCWarning(lcTCADWorkspace) << "A view cannot follow the camera of another";
}

void TCADCompareWidgets::compare(bool needUpdateLog)
{
    // The dialog below runs its own event loop, so another request can arrive before this one has
    // returned; m_comparing turns it away.
    if (m_comparing || !m_view1->hasOpend() || !m_view2->hasOpend())
        return;
    const caddb::OdDbDatabasePtr db1 = m_view1->viewer()->getDatabase();
    const caddb::OdDbDatabasePtr db2 = m_view2->viewer()->getDatabase();
    if (!db1 || !db2)
        return;
    m_comparing = true;
    // Must come before the worker starts: the thread gets a pointer to these options and reads
    // them in run().
    m_parameters->updateOptions();
    {
        // The worker recolours the databases the three viewers draw: they draw nothing until it is done.
        TCADViewer::UpdateBracket hold1(m_view1->viewer()), hold2(m_view2->viewer()), hold3(m_view3);
        TCADCompareProgressDialog dialog(this);
        auto* thread = new TCADCompareThread(db1, db2, &m_parameters->getOptions(), needUpdateLog,
                                             HarlDiffer::Box2d(1, 1, -1, -1));
        // The thread deletes itself after finishing, possibly while the dialog's loop is still
        // running. The guarded pointer is null in that case, so the wait below is skipped.
        QPointer<TCADCompareThread> running(thread);
        connect(thread, &TCADCompareThread::progress, &dialog, &TCADCompareProgressDialog::onProgress);
        connect(thread, &TCADCompareThread::done, this, &TCADCompareWidgets::onCompareDone);
        // A comparison that fails reports no last progress: the dialog closes when the worker ends.
        connect(thread, &QThread::finished, &dialog, &QDialog::accept);
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start(QThread::InheritPriority);
        dialog.exec();
        // The last report can come before the colours are all set; the result is handed over at once.
        if (running)
            running->wait();
        // The worker's done signal is queued for this object and may still be pending when the
        // dialog closes. Delivering it here makes onCompareDone() run while the viewers are still
        // held and before m_comparing is cleared.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
    m_comparing = false;
}

// Takes ownership of the items and frees them on return. The overlay comes before the log entry,
// so an exception while showing it leaves the run unrecorded.
void TCADCompareWidgets::onCompareDone(GDifferItems* items, QList<ICadEdo*>, QList<ICadEdo*>,
                                       bool needUpdateLog)
{
    // The items of this path are not shown anywhere.
    std::unique_ptr<GDifferItems> unused(items);
    try {
        GDWGCompareOptions options = m_parameters->getOptions();
        showOverlay();
        if (needUpdateLog && m_logWidget)
            m_logWidget->add(newRecordName(), m_view1->fileName(), m_view2->fileName(), options, false);
    } catch (const std::exception& e) {
        qCWarning(lcTCADWorkspace).noquote() << "The comparison could not be shown:" << e.what();
    }
}

// Rebuilds the overlay from whatever databases the two file views hold now. Called after a
// comparison and when new alignment options arrive; the overlay does not follow the file views by
// itself.
void TCADCompareWidgets::showOverlay()
{
    m_view3->setModel(m_view1->viewer()->getDatabase(), m_view1->getCurrentLayoutName(),
                      m_view2->viewer()->getDatabase(), m_view2->getCurrentLayoutName());
}

QString TCADCompareWidgets::newRecordName() const
{
    // The run goes on in the record of these two drawings: a record the panel shows of another pair would
    // take their files and hand its check marks on to them.
    return m_logWidget->runRecordName(QStringLiteral("dwg"), m_view1->fileName(), m_view2->fileName());
}

void TCADCompareWidgets::onLogRecordChanged(HDCompareRecord& record, HDCompareInfo& info)
{
    // Opening files and comparing can both throw; the exception ends here as a warning, so it does
    // not travel on through the caller.
    try {
        if (record.getName().isEmpty())
            clearAll();
        else
            replay(record, info);
    } catch (const std::exception& e) {
        qCWarning(lcTCADWorkspace).noquote() << "The logged comparison could not be shown:" << e.what();
    }
}

void TCADCompareWidgets::clearAll()
{
    m_view1->close();
    m_view2->close();
    m_view3->close();
    // The panels are optional here, unlike the three views, which the constructor makes.
    if (m_layers)
        m_layers->clear();
    if (m_differences)
        m_differences->build(static_cast<ICadModel*>(nullptr), static_cast<ICadModel*>(nullptr));
    if (m_properties)
        m_properties->setCurrent(nullptr);
}

void TCADCompareWidgets::replay(HDCompareRecord& record, HDCompareInfo& info)
{
    // The overlay draws the databases of the two file views, so it is emptied before they are
    // replaced.
    m_view3->close();
    QPointer<TCADCompareWidgets> self(this);
    m_view1->open(record.getFile1(), false, QStringLiteral("Model"));
    // A failed open waits for the user to close its message: the workspace may be gone by then.
    if (!self)
        return;
    m_view2->open(record.getFile2(), false, QStringLiteral("Model"));
    // Both drawings must be open to go on. A record without a particular run has an empty id: its
    // drawings are then shown, but nothing is compared.
    if (!self || !m_view1->hasOpend() || !m_view2->hasOpend() || info.getId().isEmpty())
        return;
    const GDWGCompareOptions options = info.getOptions();
    // The logged options go into the panel first, because compare() takes its options from there.
    // Passing false keeps the replay from adding another entry to the log.
    m_parameters->updateOptions(options);
    compare(false);
}

void TCADCompareWidgets::checkedChanged(QList<ICadEdo*> edos)
{
    if (edos.isEmpty())
        return;
    if (!m_logWidget)
        return;
    // The log keeps the check marks of the two drawings apart, so the entities are split by the
    // model they belong to: those of the first view's model go into first, the rest into second.
    QList<ICadEdo*> first, second;
    ICadModel* model1 = m_view1->model();
    for (ICadEdo* edo : edos)
        (edo && edo->getModel() == model1 ? first : second).append(edo);
    HDCompareRecord record = m_logWidget->getCurrentRecord();
    if (!record.getName().isEmpty()) {
        if (!first.isEmpty())
            record.updateEdoCheckInfo(true, first);
        if (!second.isEmpty())
            record.updateEdoCheckInfo(false, second);
    }
    // The log is saved even when no named record is current.
    if (HDCompareLog* log = m_logWidget->log())
        log->save();
    m_view3->redraw();
}

// Nothing to do: the views already follow each other through the links made in connectCameras().
void TCADCompareWidgets::cameraChanged(ISceneCamera*) {}

void TCADCompareWidgets::onCompareClicked(bool)
{
    // A comparison started by a click is recorded, unlike a replay.
    compare(true);
}

void TCADCompareWidgets::onCompareClicked()
{
    compare(true);
}

void TCADCompareWidgets::onView1Opened(QString, bool isClicked)
{
    onViewOpened(isClicked);
}

void TCADCompareWidgets::onView2Opened(QString, bool isClicked)
{
    onViewOpened(isClicked);
}

// Runs after either view opens a file. Only an opening flagged as clicked, with both drawings
// present, drops the log selection and looks for new parameters; the property panel is emptied in
// every case, as its entity may belong to the drawing just replaced.
void TCADCompareWidgets::onViewOpened(bool isClicked)
{
    if (m_view1->hasOpend() && m_view2->hasOpend() && isClicked) {
        if (m_logWidget)
            m_logWidget->cancelSelect();
        // The views of this path hold no own models: the thread has nothing to align and reports nothing.
        auto* thread = new TCADCalcParamsThread(m_view1->model(), m_view2->model());
        connect(thread, &TCADCalcParamsThread::done, this, &TCADCompareWidgets::onCalcParamsDone);
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start(QThread::InheritPriority);
    }
    if (m_properties)
        m_properties->setCurrent(nullptr);
}

void TCADCompareWidgets::onCalcParamsDone(GDWGCompareOptions opts)
{
    m_parameters->updateOptions(opts);
    showOverlay();
}

// A call that arrives while updateOptions() is still running returns at once, so the two cannot
// recurse. The counter is shared by all workspaces, not kept per instance.
void TCADCompareWidgets::onSyncTempEdo(TCADViewer*, ICadEdo*)
{
    if (s_syncDepth > 0)
        return;
    ++s_syncDepth;
    m_parameters->updateOptions();
    --s_syncDepth;
}

void TCADCompareWidgets::selectTwoPoints(ICadEdo*, HarlDiffer::Point2d, HarlDiffer::Point2d) {}

// Adds to the caller's counters instead of setting them, so they must be initialised first and can
// gather several models. Starting from 0 and 0, one changed and two same entities give 1 and 2;
// other states are not counted, and a null model leaves both as they were.
void TCADCompareWidgets::getDifferEdoCount(ICadModel* model, int& changed, int& same)
{
    if (!model)
        return;
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    // The iterator starts before the first entity, so moveNext() has to succeed before current()
    // is read.
    while (it->moveNext()) {
        const int state = it->current()->getState();
        if (state == EdoChanged)
            ++changed;
        else if (state == EdoSame)
            ++same;
    }
}
