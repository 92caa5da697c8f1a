#pragma once

#include "KVXDialog.h"

class KVXTipTitleWidget;

// A frameless tip dialog: a blue title strip above a content widget that the caller fills. Made without a
// parent widget; the shadow is on exactly when a parent object is given.
class KVXUISTYLE_EXPORT KVXDialogTipBase : public KVXDialog
{
    Q_OBJECT
public:
    explicit KVXDialogTipBase(QObject* parent = nullptr);
    ~KVXDialogTipBase() override;

    void setTipTitleText(const QString& text);
    QWidget* getContentWidget() const { return m_contentWidget; }
    KVXTipTitleWidget* titleWidget() const { return m_titleWidget; }

private:
    QWidget* m_contentWidget;
    KVXTipTitleWidget* m_titleWidget;
};
