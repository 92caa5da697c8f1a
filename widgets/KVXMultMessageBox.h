/*
 * Declares a dialog for a short message plus optional details. Callers usually need just one of
 * the static functions, which block until the box is closed; for other images or later changes,
 * construct a box, set it up and call exec() on it.
 */
#pragma once

#include "KVXDialogUIBase.h"

#include <QVector>

class KVXPushButton;
class QLabel;
class QTextEdit;

// Message box whose details button unfolds a list of detail lines.
class KVXUISTYLE_EXPORT KVXMultMessageBox : public KVXDialogUIBase
{
    Q_OBJECT
public:
    KVXMultMessageBox(const QString& title, const QString& text, bool focusOk = true,
                      QWidget* parent = nullptr);

    // focusOk chooses the button that has the focus at first: OK when true, the details button
    // when false.
    static int information(QWidget* parent, const QString& title, const QString& text,
                           const QVector<QString>& details, bool focusOk = true);
    static int question(QWidget* parent, const QString& title, const QString& text,
                        const QVector<QString>& details, bool focusOk = true);
    static int warning(QWidget* parent, const QString& title, const QString& text,
                       const QVector<QString>& details, bool focusOk = true);
    static int critical(QWidget* parent, const QString& title, const QString& text,
                        const QVector<QString>& details, bool focusOk = true);

    void setTitle(const QString& title);
    void setMsgText(const QString& text);
    void setIcon(const QString& path);
    // Appends one line to the details, with the image at imagePath before it; the text shows as typed.
    void addDetail(const QString& imagePath, const QString& text);

    // The text field belongs to the box, so the pointer must not outlive it.
    QTextEdit* detailText() const { return m_detailText; }
    bool detailsShown() const { return m_detailsShown; }

private slots:
    void onBtnShowDetail();

private:
    // Common path of the static functions; icon and lineImage are file names without the image
    // directory.
    static int run(QWidget* parent, const QString& title, const QString& text,
                   const QVector<QString>& details, bool focusOk, const QString& icon,
                   const QString& lineImage);
    void buildTopArea();
    void buildDetailArea();

    QWidget* m_topArea = nullptr;
    QWidget* m_detailArea = nullptr;
    QTextEdit* m_detailText = nullptr;
    // Must agree with the visibility of m_detailArea, as the next click on the details button goes
    // by this flag alone.
    bool m_detailsShown = false;
    // Has no default: the constructor sets it before buildTopArea() reads it.
    bool m_focusOk;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
};
