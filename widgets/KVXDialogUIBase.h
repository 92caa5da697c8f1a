#pragma once

#include "KVXDialog.h"

namespace Ui {
class KVXGUIDialogBase;
}
class KVXFormHelper;
class KVXTitleBarBase;

// The frameless dialog base: border area, title bar and a content area for the subclass's widgets.
class KVXUISTYLE_EXPORT KVXDialogUIBase : public KVXDialog
{
    Q_OBJECT
public:
    explicit KVXDialogUIBase(QWidget* parent = nullptr);
    KVXDialogUIBase(bool shadow, QWidget* parent = nullptr);
    ~KVXDialogUIBase() override;

    QWidget* widCenterContent();
    void addWidContent(QWidget* widget);
    KVXTitleBarBase* titleWidget();
    KVXFormHelper* getFormHelperPtr();
    void setResize(bool resize);
    void setHorizontalLineVisible(bool visible);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void placeLine();

    Ui::KVXGUIDialogBase* ui;
    KVXFormHelper* m_formHelper = nullptr;
};
