/*
 * Builds the controls for a picture comparison's parameters and translates between them and one
 * GDWGCompareOptions. The widgets hold the current values: m_options is brought up to date from
 * them when getOptions is called, not at each edit. Options coming in go the other way, through
 * updateOptions(options), which reports nothing. setOffsetX, setOffsetY and setRemark leave
 * signals on, so a change made through them is reported as if typed. Widgets are created first,
 * then laid out, then connected, because both later steps use the pointers the first one fills.
 */
#include "workspaces/picture/ImageCompareParameterWidget.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <vector>

namespace {

// The range is set before the value because a spin box clamps to its current range, 0 to 99 by
// default: a value of 500 set first would be cut to 99.
QSpinBox* spinBox(QWidget* parent, int minimum, int maximum, int step, int value)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

// Decimals come first: the box rounds its limits and value to them, and with the default of two a
// minimum of 0.00001 would become 0.
QDoubleSpinBox* doubleBox(QWidget* parent, double minimum, double value)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(5);
    box->setRange(minimum, 1000000);
    box->setSingleStep(0.00001);
    box->setValue(value);
    return box;
}

QPushButton* button(QWidget* parent, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QStringLiteral("KVXPushButton_0"));
    b->setFixedHeight(26);
    return b;
}

const char* const GroupStyle =
    "QGroupBox{font-size:12px;font-family:Arial;border:1px solid rgb(142,178,222);border-radius:3px;"
    "margin:8px;padding-top:8px;}"
    "QTextEdit{font-size:12px;font-family:Arial;border:1px solid rgb(230, 230, 230);border-radius:3px;"
    "color:rgb(51, 51, 51);}";

const char* const GridStyle =
    "QLabel,QDoubleSpinBox,QSpinBox,QCheckBox{font-size:12px;font-family:Arial;color:rgb(51, 51, 51);"
    "padding-left:4px;}"
    "QDoubleSpinBox,QSpinBox{border:1px solid #D2D2D2;}"
    // Boxes with a border of their own draw their buttons from these rules, not from the program's style,
    // whose buttons have no arrows.
    "QAbstractSpinBox::up-button,QAbstractSpinBox::down-button{subcontrol-origin:border;width:16px;"
    "border-left:1px solid #D2D2D2;background:rgb(244,244,244);}"
    "QAbstractSpinBox::up-button{subcontrol-position:top right;}"
    "QAbstractSpinBox::down-button{subcontrol-position:bottom right;}"
    "QAbstractSpinBox::up-button:hover,QAbstractSpinBox::down-button:hover{background:rgb(255,255,255);}"
    "QAbstractSpinBox::up-arrow{image:url(:/workspaces/images/spin_up.png);}"
    "QAbstractSpinBox::down-arrow{image:url(:/workspaces/images/spin_down.png);}"
    "QPushButton{font-size:12px;font-family:Arial;border:1px solid rgb(142,178,222);color:rgb(51,51,51);"
    "height:28px;min-width:80px;border-radius:3px;background:rgb(244,244,244);}"
    "QPushButton:hover{background:rgb(255,255,255);}"
    "QPushButton:pressed{background:rgb(233,233,233);}"
    "QPushButton:disabled{color:rgb(203,203,203);background:rgb(252,252,252);border:1px solid "
    "rgb(227,227,227);}";

} // namespace

ImageCompareParameterWidget::ImageCompareParameterWidget(QWidget* parent) : QWidget(parent)
{
    createWidgets();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeValueGrid());
    layout->addWidget(makeRemarkGroup(), 1);
    setWindowTitle(QStringLiteral("Compare Parameters"));
    // Live from the start: files given by the host never pass options in, and the panel must still work.
    connectWidgets();
}

ImageCompareParameterWidget::~ImageCompareParameterWidget() = default;

// Initial values are set before any connection exists, so building the panel reports no change.
void ImageCompareParameterWidget::createWidgets()
{
    m_renderSlider = new QSlider(Qt::Horizontal, this);
    m_renderSlider->setRange(MinRenderSize, MaxRenderSize);
    m_renderSlider->setTickInterval(100);
    m_renderSlider->setValue(m_options.getRenderSize());
    m_renderSize = spinBox(this, MinRenderSize, MaxRenderSize, 100, m_options.getRenderSize());
    m_xOffset = spinBox(this, -MaxOffset, MaxOffset, 1, 0);
    m_yOffset = spinBox(this, -MaxOffset, MaxOffset, 1, 0);
    m_rotation = doubleBox(this, 0, 0);
    m_scale = doubleBox(this, 0.00001, 1);
    m_gridSize = spinBox(this, 1, 1000000, 1, m_options.getGridSize());
    m_gridThreshold = spinBox(this, 0, 1000000, 1, 0);
    m_pixelThreshold = spinBox(this, 0, 1000000, 1, 0);
    m_apply = button(this, QStringLiteral("Apply"));
    m_reset = button(this, QStringLiteral("Reset"));
    m_remark = new QTextEdit(this);
    // These boxes are in no layout and would otherwise appear at the panel's corner. They still
    // carry values: updateOptions(options) stores into them and getOptions reads them back.
    for (QWidget* hidden :
         std::vector<QWidget*>{m_scale, m_rotation, m_gridSize, m_gridThreshold, m_pixelThreshold})
        hidden->setVisible(false);
}

// Adding a widget to the grid makes the container its parent, which is how the container's style
// sheet reaches boxes created as children of the panel.
QWidget* ImageCompareParameterWidget::makeValueGrid()
{
    auto* container = new QWidget(this);
    auto* grid = new QGridLayout(container);
    grid->addWidget(new QLabel(QStringLiteral("PDF Render Size"), container), 0, 0);
    grid->addWidget(m_renderSlider, 1, 0);
    grid->addWidget(m_renderSize, 1, 1);
    grid->addWidget(new QWidget(container), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Offset"), container), 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("x="), container), 4, 0);
    grid->addWidget(m_xOffset, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("y="), container), 5, 0);
    grid->addWidget(m_yOffset, 5, 1);
    grid->addWidget(m_apply, 6, 0);
    grid->addWidget(m_reset, 8, 0);
    grid->setRowStretch(8, 1);
    container->setStyleSheet(QLatin1String(GridStyle));
    return container;
}

QWidget* ImageCompareParameterWidget::makeRemarkGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Remark"), this);
    auto* row = new QHBoxLayout(group);
    row->setSpacing(10);
    row->addWidget(m_remark);
    group->setStyleSheet(QLatin1String(GroupStyle));
    return group;
}

void ImageCompareParameterWidget::connectWidgets()
{
    // The two controls mirror each other without looping, since setting a value already held emits
    // nothing. This connection precedes the reporting one below, so the box already has the new
    // size when imageSizeChanged goes out and getOptions returns it.
    connect(m_renderSlider, &QSlider::valueChanged, m_renderSize, &QSpinBox::setValue);
    connect(m_renderSize, qOverload<int>(&QSpinBox::valueChanged), m_renderSlider, &QSlider::setValue);
    // Each new size renders both pages: a drag reports once, where it ends, not at every step on the way.
    connect(m_renderSlider, &QSlider::valueChanged, this, [this](int size) {
        // Keys, the wheel and edits in the spin box change the slider while it is not held down,
        // so they report at once.
        if (!m_renderSlider->isSliderDown())
            emit imageSizeChanged(size);
    });
    connect(m_renderSlider, &QSlider::sliderPressed, this,
            [this] { m_renderSizeAtPress = m_renderSlider->value(); });
    // A drag that returns to the size it was pressed at reports nothing, so the pages are not
    // rendered again for it.
    connect(m_renderSlider, &QSlider::sliderReleased, this, [this] {
        if (m_renderSlider->value() != m_renderSizeAtPress)
            emit imageSizeChanged(m_renderSlider->value());
    });
    connect(m_xOffset, qOverload<int>(&QSpinBox::valueChanged), this, &ImageCompareParameterWidget::xChanged);
    connect(m_yOffset, qOverload<int>(&QSpinBox::valueChanged), this, &ImageCompareParameterWidget::yChanged);
    connect(m_apply, &QPushButton::clicked, this, &ImageCompareParameterWidget::applyButtonClicked);
    connect(m_reset, &QPushButton::clicked, this, &ImageCompareParameterWidget::resetButtonClicked);
    connect(m_remark, &QTextEdit::textChanged, this, &ImageCompareParameterWidget::remarkChanged);
}

// Both page numbers become 1 whatever options were passed in. Fields not set here keep what
// updateOptions(options) stored.
void ImageCompareParameterWidget::updateOptions()
{
    m_options.setPageNo1(1);
    m_options.setPageNo2(1);
    m_options.setOffset(HarlDiffer::Point2d(m_xOffset->value(), m_yOffset->value()));
    m_options.setScale(m_scale->value());
    m_options.setRotate(m_rotation->value());
    m_options.setGridSize(m_gridSize->value());
    m_options.setGridThreshold(m_gridThreshold->value());
    m_options.setPixelThreshold(m_pixelThreshold->value());
    m_options.setRenderSize(m_renderSize->value());
}

void ImageCompareParameterWidget::updateOptions(const GDWGCompareOptions& options)
{
    m_options = options;
    // A render size outside the limits moves to the nearer one, so the stored options agree with
    // what the slider and box can show.
    m_options.setRenderSize(qBound(MinRenderSize, options.getRenderSize(), MaxRenderSize));
    // Writing options is not an edit by the user: no widget may report it.
    const QSignalBlocker b1(m_renderSlider), b2(m_renderSize), b3(m_xOffset), b4(m_yOffset), b5(m_scale),
        b6(m_rotation), b7(m_gridSize), b8(m_gridThreshold), b9(m_pixelThreshold);
    // The fraction is dropped toward zero, 3.7 giving 3 and -3.7 giving -3, and the box then
    // clamps to MaxOffset either way. The next getOptions returns that whole number.
    m_xOffset->setValue(int(options.getOffset().x));
    m_yOffset->setValue(int(options.getOffset().y));
    // The box keeps five decimals and at least 0.00001: 1.234567 is read back as 1.23457, and 0 as
    // 0.00001.
    m_scale->setValue(options.getScale());
    m_rotation->setValue(options.getRotate());
    m_gridSize->setValue(options.getGridSize());
    m_gridThreshold->setValue(options.getGridThreshold());
    m_pixelThreshold->setValue(options.getPixelThreshold());
    // Blocked signals also stop the mirroring between box and slider, so each is set by itself.
    m_renderSize->setValue(m_options.getRenderSize());
    m_renderSlider->setValue(m_options.getRenderSize());
}

// Returns the panel's own object, not a copy. The next call overwrites it from the widgets, so a
// caller that needs today's values later must copy them, and a change written through the
// reference to a field that has a widget is lost.
GDWGCompareOptions& ImageCompareParameterWidget::getOptions()
{
    updateOptions();
    return m_options;
}

QString ImageCompareParameterWidget::getRemark() const
{
    return m_remark->toPlainText();
}

// Replacing the text emits textChanged, so remarkChanged runs here too, and it puts the cursor
// back at the start.
void ImageCompareParameterWidget::setRemark(const QString& remark)
{
    m_remark->setPlainText(remark);
    // Typing goes on after what the remark says.
    m_remark->moveCursor(QTextCursor::End);
}

// Reports through xChanged only if the value, once clamped to the box's range, differs from the
// one shown.
void ImageCompareParameterWidget::setOffsetX(int value)
{
    m_xOffset->setValue(value);
}

// Moving both offsets takes two calls and can report twice; after setOffsetX alone, the panel
// pairs the new x with the old y.
void ImageCompareParameterWidget::setOffsetY(int value)
{
    m_yOffset->setValue(value);
}
