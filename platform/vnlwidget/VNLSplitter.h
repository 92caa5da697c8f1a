/*
 * Gives derived splitters a common QSplitter base without adding state or behaviour.
 */
#pragma once

#include "VNLWidgetExport.h"

#include <QSplitter>

// The family's splitter base.
class VNLWIDGET_EXPORT VNLSplitter : public QSplitter
{
    Q_OBJECT
public:
    explicit VNLSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~VNLSplitter() override;
};
