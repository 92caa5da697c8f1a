#include "ViewActionForCompare.h"

#include "CompareSimpleDialog.h"
#include "viewers/DrawingReadPage.h"
#include "KVXLog.h"
#include "TPdfViewer.h"
#include "ViewerModuleGroupFrame.h"
#include "model/GUtilFunc.h"
#include "results/HDCompareLog.h"
#include "viewers/PDFViewer.h"
#include "viewers/TCADViewer.h"
#include "workspaces/shared/CompareFileCheck.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMutex>
#include <QTimer>

namespace {

QMutex& pickerMutex()
{
    static QMutex mutex;
    return mutex;
}

ViewActionForCompare::PartnerPicker& partnerPicker()
{
    static ViewActionForCompare::PartnerPicker picker;
    return picker;
}

QString pickPartner(const QString& file, bool isDwg, QWidget* parent)
{
    ViewActionForCompare::PartnerPicker picker;
    {
        QMutexLocker lock(&pickerMutex());
        picker = partnerPicker();
    }
    if (picker)
        return picker(file, isDwg, parent);
    CompareSimpleDialog dialog(file, isDwg, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFile() : QString();
}

} // namespace

ViewActionForCompare::ViewActionForCompare(const QString& caption, const QString& iconFile,
                                           VNLActionContainer* container, QWidget* parent)
    : HDBaseAction(caption, iconFile, container, parent),
      m_frame(qobject_cast<ViewerModuleGroupFrame*>(parent))
{
    // The application object is the program's; it is reached by signature so that the plug-in does not
    // link the program. A program without the slot is told in the log, not silently ignored.
    QObject* app = QCoreApplication::instance();
    if (app && app->metaObject()->indexOfSlot("slotRunCompare(QString,QString)") >= 0)
        m_connected =
            connect(this, SIGNAL(sigCompare(QString, QString)), app, SLOT(slotRunCompare(QString, QString)));
    if (!m_connected)
        KVXLog::logError(QStringLiteral("[Action]: %1 cannot reach the application's slotRunCompare; "
                                        "comparisons cannot be started from the viewer.")
                             .arg(caption));
}

void ViewActionForCompare::setPartnerPicker(PartnerPicker picker)
{
    QMutexLocker lock(&pickerMutex());
    partnerPicker() = std::move(picker);
}

bool ViewActionForCompare::QueryEnable()
{
    return m_frame && !m_frame->currentTabText().isEmpty();
}

bool ViewActionForCompare::QueryVisible()
{
    return true;
}

bool ViewActionForCompare::doAction()
{
    // The last compare asked for is the one that runs.
    stopWaiting();
    QString file;
    bool isDwg = false;
    if (auto* page = m_frame ? qobject_cast<DrawingReadPage*>(m_frame->currentViewer()) : nullptr) {
        waitForRead(page);
        return true;
    }
    if (TPdfViewer* pdf = m_frame ? m_frame->currentPdfViewer() : nullptr) {
        file = pdf->viewer()->fileName();
    } else if (TCADViewer* cad = m_frame ? m_frame->currentCadViewer() : nullptr) {
        file = cad->fileName();
        isDwg = true;
    }
    return compareFile(file, isDwg);
}

bool ViewActionForCompare::compareFile(const QString& file, bool isDwg)
{
    if (file.isEmpty())
        return false;
    // The document's file was deleted or locked since it was opened: the user learns which and why.
    const QString problem = CompareFileCheck::problemOf({file});
    if (!problem.isEmpty()) {
        auto* box = new QMessageBox(QMessageBox::Warning, tr("Compare"), problem, QMessageBox::Ok, m_frame);
        box->setObjectName(QStringLiteral("compareFileProblem"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return false;
    }
    QString partner;
    switch (HDCompareLogTreeNavigator::getInstance()->compareLog()->findRecord(partner, file)) {
    case 0: {
        const QString chosen = pickPartner(file, isDwg, m_frame);
        if (!chosen.isEmpty())
            emit sigCompare(file, chosen);
        break;
    }
    case 1:
        emit sigCompare(file, partner);
        break;
    case 2:
        emit sigCompare(partner, file);
        break;
    default:
        break;
    }
    return true;
}

void ViewActionForCompare::waitForRead(DrawingReadPage* page)
{
    m_waitingPage = page;
    m_waitingFile = page->fileName();
    page->setNote(tr("Compare starts once the drawing is read."));
    m_readConnection =
        connect(m_frame, &ViewerModuleGroupFrame::fileOpened, this, &ViewActionForCompare::onFileRead);
    // A tab closed during the read takes its compare with it.
    m_pageGoneConnection = connect(page, &QObject::destroyed, this, [this] {
        m_waitingPage = nullptr; // half destroyed already: not to be touched
        stopWaiting();
    });
    KVXLog::logInfo(QStringLiteral("[Action]: Compare waits for %1 to be read.").arg(m_waitingFile));
}

void ViewActionForCompare::onFileRead(const QString& file, bool ok)
{
    if (file != m_waitingFile)
        return;
    stopWaiting();
    if (!ok)
        return; // the frame has said why the drawing cannot be shown
    KVXLog::logInfo(QStringLiteral("[Action]: %1 is read; Compare goes on.").arg(file));
    // Outside the frame's signal: the compare may run the partner dialog.
    QTimer::singleShot(0, this, [this, file] { compareFile(file, GUtilFunc::IsCADFile(file)); });
}

void ViewActionForCompare::stopWaiting()
{
    disconnect(m_readConnection);
    disconnect(m_pageGoneConnection);
    if (m_waitingPage)
        m_waitingPage->setNote(QString());
    m_waitingPage.clear();
    m_waitingFile.clear();
}
