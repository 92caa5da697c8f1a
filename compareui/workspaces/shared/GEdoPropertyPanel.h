#pragma once

#include "HarlLibExport.h"

#include <QPair>
#include <QString>
#include <QVector>
#include <QWidget>

class ICadEdo;
class QTableWidget;

// A read-only two-column table of one entity's geometry ("Properties"): the panel both drawing compare
// frames dock.
class HARLLIB_EXPORT GEdoPropertyPanel : public QWidget
{
public:
    using Row = QPair<QString, QString>;

    explicit GEdoPropertyPanel(QWidget* parent = nullptr);
    ~GEdoPropertyPanel() override;

    // Empties every cell (the row count stays), then lists a line, arc, circle, text or hatch. Other
    // kinds, and null, leave the table empty.
    void setCurrent(ICadEdo* edo);

    QTableWidget* table() const { return m_table; }

    // The rows of one entity; empty for kinds without a listing.
    static QVector<Row> propertyRows(ICadEdo* edo);

private:
    QTableWidget* m_table = nullptr;
};
