/*
 * Lets the user edit the compare options in spin boxes and check boxes. The values live twice, in
 * the widgets and in m_options: updateOptions with an argument fills the widgets from given
 * options, and the one without reads them back. getOptions reads back first, so the widgets decide
 * what a caller gets. The offset setters touch only the boxes and take effect in the options
 * through that same path.
 */
#include "workspaces/drawing/HDCompareParameterWidget.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Upper bound of every spin box here and, negated, the lower bound of the two offsets.
constexpr double kLimit = 1000000;

// The adjacent literals join into one string, so each rule has to close its own brace. Applied to
// the inner widget, it reaches the labels, boxes and button laid out there.
const char* const kPanelStyle =
    "QLabel, QDoubleSpinBox { font-size: 12px; font-family: Arial; color: rgb(51, 51, 51); "
    "padding-left: 4px; }"
    "QDoubleSpinBox { border: 1px solid #D2D2D2; }"
    // A box with a border of its own draws its buttons from these rules, not from the program's style,
    // whose buttons have no arrows.
    "QDoubleSpinBox::up-button, QDoubleSpinBox::down-button { subcontrol-origin: border; width: 16px; "
    "border-left: 1px solid #D2D2D2; background: rgb(244,244,244); }"
    "QDoubleSpinBox::up-button { subcontrol-position: top right; }"
    "QDoubleSpinBox::down-button { subcontrol-position: bottom right; }"
    "QDoubleSpinBox::up-button:hover, QDoubleSpinBox::down-button:hover { background: rgb(255,255,255); }"
    "QDoubleSpinBox::up-arrow { image: url(:/workspaces/images/spin_up.png); }"
    "QDoubleSpinBox::down-arrow { image: url(:/workspaces/images/spin_down.png); }"
    "QCheckBox { font-size: 12px; font-family: Arial; color: rgb(51, 51, 51); padding-left: 4px; }"
    "QPushButton { font-size: 12px; font-family: Arial; border: 1px solid rgb(142,178,222); "
    "color: rgb(51,51,51); height: 28px; min-width: 80px; border-radius: 3px; "
    "background: rgb(244,244,244); }"
    "QPushButton:hover { background: rgb(255,255,255); }"
    "QPushButton:pressed { background: rgb(233,233,233); }"
    "QPushButton:disabled { color: rgb(203,203,203); background: rgb(252,252,252); "
    "border: 1px solid rgb(227,227,227); }";

} // namespace

HDCompareParameterWidget::HDCompareParameterWidget(QWidget* parent) : QWidget(parent)
{
    // The step equals the smallest value five decimals can show, so one click changes the last
    // digit.
    m_xOffset = makeBox(5, -kLimit, 0.00001, 0);
    m_yOffset = makeBox(5, -kLimit, 0.00001, 0);
    // A scale of 0 would collapse drawing 2, a negative tolerance matches nothing: both are refused.
    m_scale = makeBox(5, kMinScale, 0.00001, 1);
    m_tolerance = makeBox(3, 0, 0.001, 0.001);
    // The check boxes carry no text: their captions are the labels in column 0 of the grid.
    m_color = new QCheckBox(this);
    m_lineType = new QCheckBox(this);
    m_layer = new QCheckBox(this);
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_apply->setObjectName(QStringLiteral("KVXPushButton_0"));
    m_apply->setFixedHeight(26);
    connect(m_apply, &QPushButton::clicked, this, &HDCompareParameterWidget::applyButtonClicked);

    auto* inner = new QWidget(this);
    auto* grid = new QGridLayout(inner);
    // A null widget makes a heading: "Offset" stands alone above its x and y rows.
    const QPair<const char*, QWidget*> rows[] = {{"Offset", nullptr},
                                                 {"x=", m_xOffset},
                                                 {"y=", m_yOffset},
                                                 {"Scale", m_scale},
                                                 {"Deviation Tolerance", m_tolerance},
                                                 {"Color", m_color},
                                                 {"LineType", m_lineType},
                                                 {"Layer", m_layer}};
    for (int row = 0; row < int(std::size(rows)); ++row) {
        grid->addWidget(new QLabel(QString::fromLatin1(rows[row].first), inner), row, 0);
        if (rows[row].second)
            grid->addWidget(rows[row].second, row, 1);
    }
    // The table fills rows 0 to 7, so the button takes row 8 and the stretch row 9. A row added to
    // the table must move both numbers.
    grid->addWidget(m_apply, 8, 0);
    grid->setRowStretch(9, 1);
    inner->setStyleSheet(QString::fromLatin1(kPanelStyle));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(inner);
    column->addStretch();
    setWindowTitle(QStringLiteral("Compare Parameters"));
}

HDCompareParameterWidget::~HDCompareParameterWidget() = default;

QDoubleSpinBox* HDCompareParameterWidget::makeBox(int decimals, double minimum, double step, double value)
{
    auto* box = new QDoubleSpinBox(this);
    // The order matters. A new box has two decimals and a range of 0 to 99.99, and setRange and
    // setValue round to the decimals in force: 0.001 set before setDecimals(3) would become 0.
    // Likewise the range must be set before a value outside the default one.
    box->setDecimals(decimals);
    box->setRange(minimum, kLimit);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

// Overwrites just the values the panel shows; anything else in m_options stays as the last
// updateOptions with an argument left it.
void HDCompareParameterWidget::updateOptions()
{
    m_options.setOffset(HarlDiffer::Point2d(m_xOffset->value(), m_yOffset->value()));
    m_options.setScale(m_scale->value());
    m_options.setDistTolerance(m_tolerance->value());
    m_options.setCompareColor(m_color->isChecked());
    m_options.setCompareLineType(m_lineType->isChecked());
    m_options.setCompareLayer(m_layer->isChecked());
}

void HDCompareParameterWidget::updateOptions(const GDWGCompareOptions& options)
{
    // Kept unrounded here, while the boxes round and clamp what they receive. A scale of 1.234567
    // shows as 1.23457, and the next getOptions writes 1.23457 back into m_options.
    m_options = options;
    m_xOffset->setValue(m_options.getOffset().x);
    m_yOffset->setValue(m_options.getOffset().y);
    m_scale->setValue(m_options.getScale());
    m_tolerance->setValue(m_options.getDistTolerance());
    m_color->setChecked(m_options.getCompareColor());
    m_lineType->setChecked(m_options.getCompareLineType());
    m_layer->setChecked(m_options.getCompareLayer());
}

// The reference is to the panel's own member: it lives as long as the panel, and a later call
// rewrites it from the widgets. Whoever needs the values to stay fixed has to copy them, as
// CompareThread does.
GDWGCompareOptions& HDCompareParameterWidget::getOptions()
{
    updateOptions();
    return m_options;
}

// Takes whole units only and changes just the box; m_options follows at the next getOptions or
// updateOptions. Values beyond the limit are clamped by the box.
void HDCompareParameterWidget::setXOffset(int value)
{
    m_xOffset->setValue(value);
}

void HDCompareParameterWidget::setYOffset(int value)
{
    // Leaves x as it is, so moving drawing 2 in both directions takes both setters.
    m_yOffset->setValue(value);
}
