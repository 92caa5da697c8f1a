#pragma once

#include "KVXLoginExport.h"

#include <QColor>
#include <QTableWidget>

// The list of servers found: whole-row selection and a hover highlight.
class KVXLOGIN_EXPORT KVXServerInfoTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    explicit KVXServerInfoTableWidget(QWidget* parent = nullptr);

public slots:
    void mycellEntered(int row, int column);

private:
    void setRowColor(int row, const QColor& color);

    QColor m_resetColor{255, 255, 255};
    int m_hoveredRow = -1;
};
