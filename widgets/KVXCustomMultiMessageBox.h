/*
 * Declares a dialog that starts folded and shows the caller's widget on demand. The constructor
 * fixes the detail widget and whether the unfolded box may be resized; the texts and the icon can
 * be changed later. The static call wraps construction, icon and modal run in one step.
 */
#pragma once

#include "KVXDialogUIBase.h"

class QLabel;
class QSizeGrip;

// Message box whose details button unfolds a widget of the caller's.
class KVXUISTYLE_EXPORT KVXCustomMultiMessageBox : public KVXDialogUIBase
{
    Q_OBJECT
public:
    KVXCustomMultiMessageBox(const QString& title, const QString& text, QWidget* detailWidget,
                             bool focusOk = true, QWidget* parent = nullptr, bool resizable = false);

    static int information(QWidget* parent, const QString& title, const QString& text, QWidget* detailWidget,
                           bool focusOk = true, bool resizable = false);

    void setTitle(const QString& title);
    void setMsgText(const QString& text);
    void setIcon(const QString& path);

    bool detailsShown() const { return m_detailsShown; }
    QSizeGrip* cornerGrip() const { return m_cornerGrip; }

private slots:
    void onBtnShowDetail();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCornerGrip();

    QWidget* m_topArea = nullptr;
    // May be null; otherwise it belongs to the box's widget tree.
    QWidget* m_detailArea;
    bool m_detailsShown = false;
    bool m_focusOk;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    // Matters only while the details are shown; the folded box has one size.
    bool m_resizable;
    // Resizing from the bottom-right corner while the details are shown.
    QSizeGrip* m_cornerGrip = nullptr;
};
