#pragma once

#include "KVXDialogUIBase.h"
#include "ViewDeckExport.h"

#include <QPoint>
#include <QString>

// The compare dialog of the viewer: the current document on the left, an empty view of the same kind on
// the right, which offers only files the compare window takes with the current one. Opening a file in
// the right view chooses it and closes the dialog; the pictures the views show are handed on to the compare
// window (PictureRegistry), which then need not read them again. Moved by dragging
// anywhere on it (it has no visible title bar).
class VIEWDECK_EXPORT CompareSimpleDialog : public KVXDialogUIBase
{
    Q_OBJECT

public:
    CompareSimpleDialog(const QString& file, bool isDwg, QWidget* parent = nullptr);

    QString selectedFile() const { return m_selectedFile; }
    QWidget* leftView() const { return m_leftView; }
    QWidget* rightView() const { return m_rightView; }

public slots:
    // Chooses the file and closes the dialog; a file that cannot be compared with the current one is
    // refused with a message, and the dialog stays for another choice.
    void slotFileOpened(QString file);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool comparable(const QString& file) const;
    void refuse(const QString& file);

    QPoint m_pressPos;
    QPoint m_pressGlobal;
    QPoint m_dragOffset;
    bool m_isDwg;
    QString m_currentFile;
    QString m_selectedFile;
    QWidget* m_leftView = nullptr;
    QWidget* m_rightView = nullptr;
    bool m_leftOpened = false;
};
