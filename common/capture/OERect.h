#pragma once

#include "KVXCommonExport.h"

#include <QPixmap>
#include <QWidget>

// The small label with the selection's size next to the selection's top-left corner.
class KVXCOMMON_EXPORT OERect : public QWidget
{
    Q_OBJECT
public:
    explicit OERect(QWidget* parent);

    QString text() const { return m_info; }

public slots:
    void onPostionChange(int x, int y);
    void onSizeChange(int w, int h);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_backgroundPixmap;
    QString m_info;
};
