/*
 * Builds a frameless tip dialog by stacking a title strip over an empty content widget and wiring
 * the strip's close signal to the dialog.
 */
#include "KVXDialogTipBase.h"

#include "KVXTipTitleWidget.h"

#include <QVBoxLayout>

// The parent object is only tested for null. The dialog does not become its child, so Qt will not
// delete the two together.
KVXDialogTipBase::KVXDialogTipBase(QObject* parent)
    : KVXDialog(parent != nullptr, nullptr), m_contentWidget(nullptr), m_titleWidget(nullptr)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    m_titleWidget = new KVXTipTitleWidget(this);
    m_titleWidget->setFixedHeight(80);
    m_titleWidget->setStyleSheet(QStringLiteral("QWidget{background-color:#349CE2;}"));
    connect(m_titleWidget, &KVXTipTitleWidget::closeWidget, this, &QDialog::close);

    m_contentWidget = new QWidget(this);

    auto* layout = new QVBoxLayout(this);
    // Equals the 8-pixel shadow that KVXDialog paints, which the title strip would otherwise
    // cover.
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_titleWidget);
    layout->addWidget(m_contentWidget);
    // Takes up spare height.
    layout->addStretch();
}

KVXDialogTipBase::~KVXDialogTipBase() = default;

void KVXDialogTipBase::setTipTitleText(const QString& text)
{
    m_titleWidget->setTitleText(text);
}
