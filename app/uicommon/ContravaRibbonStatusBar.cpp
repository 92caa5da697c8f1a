#include "ContravaRibbonStatusBar.h"

#include "KVXUtilityApp.h"
#include "hxUser.h"

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kSquareSize = 16;
// The colours of the compare states: only in drawing 2, only in drawing 1, changed.
constexpr int kAddedColour = 0x00FF00;
constexpr int kDeletedColour = 0xFFFF00;
constexpr int kChangedColour = 0xFF0000;

QLabel* makeSquare(int rgb, QWidget* parent)
{
    auto* square = new QLabel(parent);
    square->setFixedSize(kSquareSize, kSquareSize);
    square->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                              .arg((rgb >> 16) & 0xFF)
                              .arg((rgb >> 8) & 0xFF)
                              .arg(rgb & 0xFF));
    return square;
}

} // namespace

ContravaRibbonStatusBar::ContravaRibbonStatusBar()
{
    setSizeGripEnabled(false);
    setFixedHeight(22);
}

ContravaRibbonStatusBar::~ContravaRibbonStatusBar() = default;

QWidget* ContravaRibbonStatusBar::makeLegend(const QList<QPair<int, QString>>& entries)
{
    auto* legend = new QWidget(this);
    auto* layout = new QHBoxLayout(legend);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(QStringLiteral("    "), legend));
    for (const auto& entry : entries) {
        layout->addWidget(makeSquare(entry.first, legend));
        layout->addWidget(new QLabel(entry.second, legend));
    }
    // The texts take the bar's text colour, which the ribbon style chooses to read on the bar's ground: a
    // fixed white vanished on light bars. A style sheet would freeze the palette the texts had when
    // polished, so the font is set directly.
    legend->setFont(QFont(QStringLiteral("Arial"), 10));
    return legend;
}

void ContravaRibbonStatusBar::initCustomBar()
{
    if (!m_fields.isEmpty())
        return;
    auto* user = new QLabel(this);
    m_fields.insert(UserField, user);
    addWidget(user, 0);

    QWidget* compare = makeLegend(
        {{kAddedColour, tr("New")}, {kDeletedColour, tr("Deleted")}, {kChangedColour, tr("Modified")}});
    m_fields.insert(CompareLegendField, compare);
    addWidget(compare, 0);
    compare->show();

    QWidget* files = makeLegend({{kAddedColour, tr("File 1")}, {kChangedColour, tr("File 2")}});
    m_fields.insert(FileLegendField, files);
    addWidget(files, 0);
    files->hide();

    auto* text = new QLabel(this);
    m_fields.insert(TextField, text);
    addWidget(text, 0);

    updateStatusText();
}

void ContravaRibbonStatusBar::updateStatusText()
{
    QString name;
    if (auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance())) {
        if (hxUser* user = app->getUser())
            name = user->userName();
    }
    updateStatusText(UserField, name);
}

void ContravaRibbonStatusBar::updateStatusText(int id, const QString& text)
{
    // The legends are containers: only the label fields take text.
    if (auto* label = qobject_cast<QLabel*>(field(id)))
        label->setText(text);
}

void ContravaRibbonStatusBar::setStatusVisible(int id, bool visible)
{
    if (QWidget* widget = field(id))
        widget->setVisible(visible);
}
