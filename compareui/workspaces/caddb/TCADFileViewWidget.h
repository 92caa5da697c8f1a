#pragma once

#include "HarlLibExport.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class GDifferItems;
class ICadLayers;
class ICadModel;
class ISingleSceneService;
class QLabel;
class QPushButton;
class QToolBar;
class TCADViewer;

// One side of a CAD-database comparison: a tool bar with the file name and an "Import" button above the
// drawing viewer. The drawing lives in the viewer's database; the view keeps no model of its own.
class HARLLIB_EXPORT TCADFileViewWidget : public QWidget
{
    Q_OBJECT
public:
    // toolBarVisible: whether the file label and the import button show.
    TCADFileViewWidget(QWidget* parent, bool toolBarVisible);
    ~TCADFileViewWidget() override;

    // Shows the file's layout. The same file and layout again changes nothing. A file the viewer cannot
    // read is reported to the user and leaves the view unopened. Emits nothing.
    void open(const QString& file, bool isClicked, QString layout);
    // Unopened, without a file name; the viewer keeps showing the drawing.
    void close();

    // The layouts of a CAD file, read again when reload is set, else the list read last.
    QStringList getLayoutNames(const QString& file, bool reload);
    QString getCurrentLayoutName() const;
    bool hasOpend() const { return m_opened; }
    QString fileName() const { return m_fileName; }
    TCADViewer* viewer() const { return m_viewer; }
    void setFileNameTipFormat(const QString& format) { m_fileNameFormat = format; }
    QString fileLabelText() const;
    QToolBar* toolBar() const { return m_toolBar; }
    QPushButton* importButton() const { return m_importButton; }
    void setPanEnable(bool enable);

    // The family's operations on an own drawing model, which this view does not have.
    ICadModel* model() const { return nullptr; }
    ICadModel* loadModel(const QString&, const QString&, ICadLayers*) { return nullptr; }
    ISingleSceneService* sceneService() const { return nullptr; }
    void setDifferItems(GDifferItems*) {}
    void redraw() {}
    void updateDifferInfo(int, int) {}
    void setDrawTempEnable(bool) {}

    // Start folder of the open-file dialog, shared by all views of this kind.
    static QString s_lastDir;
    static QString openFileFilter();

signals:
    void opened(QString file, bool isClicked);

public slots:
    void clicked(bool checked);
    void clicked();
    void onCurrentIndexChanged(QString text);
    void onCurrentTextChanged(QString text);
    void onEditTextChanged(QString text);
    void onActivated(QString text);

private:
    void tellOpenFailed(const QString& file);

    QPushButton* m_importButton = nullptr;
    QLabel* m_fileLabel = nullptr;
    TCADViewer* m_viewer = nullptr;
    QToolBar* m_toolBar = nullptr;
    bool m_opened = false;
    QString m_fileName;
    QString m_fileNameFormat;
    QString m_layoutName;
    QStringList m_layoutNames;
};
