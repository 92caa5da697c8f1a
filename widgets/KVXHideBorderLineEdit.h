#pragma once

#include "KVXUIStyleExport.h"

#include <QLineEdit>

// A borderless grey edit that shows a blue border only on hover and focus.
class KVXUISTYLE_EXPORT KVXHideBorderLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit KVXHideBorderLineEdit(QWidget* parent = nullptr, int width = 250, int height = 30);
    KVXHideBorderLineEdit(const QString& text, QWidget* parent, int width, int height);

protected:
    void leaveEvent(QEvent* event) override;

private:
    void initView(int width, int height);
};
