/*
 * Shows one drawing file in a viewer under a tool bar that holds the file label and the import
 * button. The button and onActivated both end in open, which loads the file, switches the layout,
 * writes the label and only then records file and layout as current. The recorded pair decides
 * whether a later open has anything to do, so close and a failed load clear the file name. The
 * last chosen folder is static and shared by the views.
 */
#include "workspaces/caddb/TCADFileViewWidget.h"

#include "KVXStyleHelper.h"
#include "io/GDwgFileImporter.h"
#include "viewers/TCADViewer.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

QString TCADFileViewWidget::s_lastDir;

TCADFileViewWidget::TCADFileViewWidget(QWidget* parent, bool toolBarVisible) : QWidget(parent)
{
    m_importButton = new QPushButton(QStringLiteral("Import"), this);
    m_importButton->setObjectName(QStringLiteral("KVXPushButton_0"));
    m_importButton->setFixedHeight(20);
    // clicked has two overloads, so qOverload picks the one that takes the button's checked flag;
    // it forwards to the one without arguments.
    connect(m_importButton, &QPushButton::clicked, this, qOverload<bool>(&TCADFileViewWidget::clicked));
    m_fileLabel = new QLabel(QString(), this);
    m_viewer = new TCADViewer(this);

    m_toolBar = new QToolBar(this);
    m_toolBar->addWidget(m_fileLabel);
    m_toolBar->addWidget(m_importButton);
    m_toolBar->setFixedHeight(36);
    m_toolBar->setVisible(toolBarVisible);

    auto* inner = new QWidget(this);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_toolBar);
    // Stretch 1 gives the viewer all the height the fixed tool bar leaves.
    column->addWidget(m_viewer, 1);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(inner);

    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
    inner->setStyleSheet(QStringLiteral("QToolBar { background-color:rgb(76, 76, 76)}"));
}

TCADFileViewWidget::~TCADFileViewWidget() = default;

QString TCADFileViewWidget::openFileFilter()
{
    return QStringLiteral("All Files (*.dwg *.dxf *.pdf)");
}

void TCADFileViewWidget::open(const QString& file, bool, QString layout)
{
    // The layout is compared exactly here: "model" after "Model" loads the file again.
    if (file == m_fileName && layout == m_layoutName)
        return;
    // Cleared before loading, so hasOpend is false on the failure path too.
    m_opened = false;
    if (!m_viewer->open(file)) {
        // The viewer is empty now: so is the view, and a comparison will not run on it.
        m_fileName.clear();
        m_fileLabel->clear();
        // Must stay the last use of the view on this path: the message box runs an event loop, and
        // the view may be deleted in it.
        tellOpenFailed(file);
        return;
    }
    // Case is ignored, so a viewer already on "MODEL" is not switched again for "Model".
    if (m_viewer->getCurrentLayoutName().toLower() != layout.toLower())
        m_viewer->changeToLayout(layout);
    // Without a format the label stays empty.
    m_fileLabel->setText(m_fileNameFormat.isEmpty()
                             ? QString()
                             : m_fileNameFormat.arg(QFileInfo(file).fileName(), 0, QLatin1Char(' ')));
    // Recorded only after a successful load; a failed file can therefore be tried again at once.
    m_fileName = file;
    m_layoutName = layout;
    m_opened = true;
}

void TCADFileViewWidget::tellOpenFailed(const QString& file)
{
    // On the heap: the view (its parent) may be deleted while the box waits for the user.
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Information, tr("Prompt"), tr("Open drawing file %1 failed.").arg(file),
                        QMessageBox::Ok, this);
    box->exec();
    // If the view died during exec, it took the box with it and the QPointer is null, so this
    // deletes nothing.
    delete box.data();
}

void TCADFileViewWidget::close()
{
    m_opened = false;
    // With the name gone, opening the same file again passes the early return in open and loads it
    // afresh.
    m_fileName.clear();
    m_fileLabel->clear();
}

QStringList TCADFileViewWidget::getLayoutNames(const QString& file, bool reload)
{
    // Without reload, file is not looked at: the list is that of the last file read, or empty
    // before the first read.
    if (reload) {
        m_layoutNames.clear();
        GDwgFileImporter importer(file);
        importer.getLayoutNames(m_layoutNames);
    }
    return m_layoutNames;
}

QString TCADFileViewWidget::getCurrentLayoutName() const
{
    return m_viewer->getCurrentLayoutName();
}

QString TCADFileViewWidget::fileLabelText() const
{
    return m_fileLabel->text();
}

void TCADFileViewWidget::setPanEnable(bool enable)
{
    m_viewer->setPanEnable(enable);
}

void TCADFileViewWidget::clicked(bool)
{
    clicked();
}

void TCADFileViewWidget::clicked()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Open File"), s_lastDir, openFileFilter());
    if (file.isEmpty())
        return;
    // Reached only when a file was chosen; cancelling keeps both the folder and the drawing shown.
    s_lastDir = QFileInfo(file).absolutePath();
    open(file, true, QStringLiteral("Model"));
}

void TCADFileViewWidget::onCurrentIndexChanged(QString) {}

void TCADFileViewWidget::onCurrentTextChanged(QString) {}

void TCADFileViewWidget::onEditTextChanged(QString) {}

void TCADFileViewWidget::onActivated(QString text)
{
    open(text, true, QStringLiteral("Model"));
}
