/*
 * Lays out an icon and a text side by side and fixes both to one common height. The constructor
 * first lets calculateTipBoxHeight turn the plain text into broken, escaped rich text, then shows
 * the result. The default skin is applied last.
 */
#include "KVXTableViewTipBox.h"

#include "KVXStyleHelper.h"
#include "KVXUIResource.h"
#include "KVXWidgetsLog.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace {
constexpr int kMaxLineWidth = 286;
constexpr int kIconSize = 16;
constexpr float kLineSpacing = 1.3f;

int boundingWidth(const QFontMetrics& metrics, const QString& text)
{
    // QRect::right() is left + width - 1, so this is one less than the rectangle's width.
    const QRect r = metrics.boundingRect(text);
    return r.right() - r.left();
}
} // namespace

KVXTableViewTipBox::KVXTableViewTipBox(QString text, QWidget* parent)
    : QWidget(parent), m_iconLabel(new QLabel(this)), m_textLabel(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_textLabel);
    m_iconLabel->setObjectName(QStringLiteral("initTableViewTipBox"));
    m_textLabel->setObjectName(QStringLiteral("initTableViewTipBox"));

    const QString iconPath = KVXUIResource::getAppAbsPath() + QStringLiteral("/images/tips_error.png");
    QPixmap icon(iconPath);
    if (icon.isNull())
        qCWarning(lcKvxWidgets) << "tip icon missing:" << iconPath;
    else
        m_iconLabel->setPixmap(
            icon.scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_iconLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    m_textLabel->setFont(font);
    // This call also rewrites text, so it must come before setText. The height never drops below
    // the icon's, which keeps a single line centred beside it.
    const int height = std::max(calculateTipBoxHeight(text, font), kIconSize);
    m_iconLabel->setFixedSize(kIconSize, height);

    m_textLabel->setText(QStringLiteral("<p style='line-height:130%'>") + QStringLiteral("%1</p>").arg(text));
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_textLabel->setMaximumWidth(kMaxLineWidth);
    // The breaks are already in the text; wrapping again would add lines that the fixed height
    // does not count.
    m_textLabel->setWordWrap(false);
    m_textLabel->setFixedHeight(height);

    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
}

int KVXTableViewTipBox::calculateTipBoxHeight(QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.boundingRect(text).height();
    const int blankWidth = boundingWidth(metrics, QStringLiteral(" "));
    const QStringList words = text.split(QLatin1Char(' '));
    text.clear();
    int lineWidth = 0;
    int lines = 1;
    for (const QString& word : words) {
        const int wordWidth = boundingWidth(metrics, word) + blankWidth + 2;
        // A word counts with its blank and 2 spare pixels, and 8 more are kept free on the line.
        // With words of 100 each, two fit (100 + 100 + 8 = 208), while the third gives 308 and
        // starts a new line. A word is never split.
        if (wordWidth + lineWidth + 8 < kMaxLineWidth) {
            lineWidth += wordWidth;
        } else {
            text += QStringLiteral("<br>");
            ++lines;
            lineWidth = wordWidth;
        }
        // Widths are measured on the plain word; the label shows rich text, so the word is escaped.
        text += word.toHtmlEscaped() + QStringLiteral("&nbsp;");
    }
    if (lines == 1)
        return lineHeight;
    // The factor matches the label's 130% line height: 3 lines of 15 pixels give 58.5, cut to 58.
    return int(float(lineHeight * lines) * kLineSpacing);
}
