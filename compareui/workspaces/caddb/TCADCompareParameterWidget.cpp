#include "workspaces/caddb/TCADCompareParameterWidget.h"

#include <QDoubleSpinBox>
#include <QLabel>

TCADCompareParameterWidget::TCADCompareParameterWidget(QWidget* parent) : HDCompareParameterWidget(parent)
{
    // The CAD-database comparison has no scale to edit: its row goes, its value stays.
    scaleBox()->hide();
    for (QLabel* label : findChildren<QLabel*>())
        if (label->text() == QLatin1String("Scale"))
            label->hide();
}

TCADCompareParameterWidget::~TCADCompareParameterWidget() = default;
