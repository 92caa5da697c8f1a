/*
 * Turns one drawing entity into label and value pairs and shows them in a two-column table.
 * setCurrent asks propertyRows for the pairs; propertyRows picks a lister by the entity's type
 * number, and the lister casts to the matching interface and formats its geometry as text. The
 * panel keeps no pointer to the entity, so a later change to it shows only after another
 * setCurrent.
 */
#include "workspaces/shared/GEdoPropertyPanel.h"

#include "KVXStyleHelper.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLineEdo.h"
#include "model/ICadTextEdo.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;
using Row = GEdoPropertyPanel::Row;

namespace {

// Six significant digits without trailing zeros: 12.3456789 gives "12.3457" and 2.50 gives "2.5".
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

QString point(const Point2d& p)
{
    return QStringLiteral("%1; %2").arg(number(p.x), number(p.y));
}

QVector<Row> lineRows(ICadEdo* edo)
{
    // The cast gives null when the object lacks the interface its type number stands for; the
    // empty list then leaves the table blank. The other listers do the same.
    auto* line = dynamic_cast<ICadLineEdo*>(edo);
    if (!line)
        return {};
    return {{"Type", "Line"},
            {"Start Point", point(line->getStartPoint())},
            {"End Point", point(line->getEndPoint())}};
}

QVector<Row> arcRows(ICadEdo* edo)
{
    auto* arc = dynamic_cast<ICadArcEdo*>(edo);
    if (!arc)
        return {};
    return {{"Type", "Arc"},
            {"Center Point", point(arc->getCenter())},
            {"Radius", number(arc->getRadius())},
            {"Start Angle", number(arc->getStartAngle())}};
}

QVector<Row> circleRows(ICadEdo* edo)
{
    auto* circle = dynamic_cast<ICadCircleEdo*>(edo);
    if (!circle)
        return {};
    return {{"Type", "Circle"},
            {"Center Point", point(circle->getCenter())},
            {"Radius", number(circle->getRadius())}};
}

QVector<Row> textRows(ICadEdo* edo)
{
    auto* text = dynamic_cast<ICadTextEdo*>(edo);
    if (!text)
        return {};
    return {{"Type", "Text"}, {"Position", point(text->getPosition())}, {"Angle", number(text->getAngle())}};
}

QVector<Row> hatchRows(ICadEdo* edo)
{
    auto* hatch = dynamic_cast<ICadHatchEdo*>(edo);
    if (!hatch)
        return {};
    // A hatch is listed by its extent, not its outline: a box from 0, 0 to 10, 5 reads "(0, 0);
    // (10, 5)".
    const Box2d box = edo->getBox();
    const QString corners = QStringLiteral("(%1, %2);  (%3, %4)")
                                .arg(number(box.minx), number(box.miny), number(box.maxx), number(box.maxy));
    return {{"Type", "Hatch"}, {"Solid", hatch->isSolid() ? "Yes" : "No"}, {"Box", corners}};
}

} // namespace

GEdoPropertyPanel::GEdoPropertyPanel(QWidget* parent) : QWidget(parent)
{
    m_table = new QTableWidget(this);
    m_table->setColumnCount(2);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // Values such as "1.23457e+06; 0.5" need the room a narrow dock leaves.
    m_table->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    setWindowTitle(QStringLiteral("Properties"));
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
}

GEdoPropertyPanel::~GEdoPropertyPanel() = default;

QVector<Row> GEdoPropertyPanel::propertyRows(ICadEdo* edo)
{
    using Lister = QVector<Row> (*)(ICadEdo*);
    // Indexed directly by the type number, so the order must follow the type values, with EdoLine
    // as 0 and EdoHatch last.
    static const Lister listers[] = {lineRows, arcRows, circleRows, textRows, hatchRows};
    if (!edo)
        return {};
    const int type = edo->getType();
    // Keeps the index inside the table above: a type outside this range has no lister.
    if (type < EdoLine || type > EdoHatch)
        return {};
    return listers[type](edo);
}

void GEdoPropertyPanel::setCurrent(ICadEdo* edo)
{
    // Deletes the items but keeps the dimensions: null after a circle leaves three blank rows.
    m_table->clear();
    const QVector<Row> rows = propertyRows(edo);
    if (rows.isEmpty())
        return;
    m_table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QString texts[2] = {rows[r].first, rows[r].second};
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // Without the editable flag the cell stays read-only.
            item->setFlags(Qt::ItemIsEnabled);
            m_table->setItem(r, c, item);
        }
    }
}
