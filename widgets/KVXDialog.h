#pragma once

#include "KVXUIStyleExport.h"

#include <QDialog>

// A dialog that paints its own soft shadow (or, without shadow, a thin rounded border).
class KVXUISTYLE_EXPORT KVXDialog : public QDialog
{
    Q_OBJECT
public:
    explicit KVXDialog(QWidget* parent = nullptr);
    KVXDialog(bool shadow, QWidget* parent = nullptr);

    bool hasShadow() const { return m_shadow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintShadow(QPainter& painter);
    void paintBorder(QPainter& painter);

    bool m_shadow;
};
