// The texts on the title row and the status bar read on the ground each look paints there, in every
// style and theme the program can show: the quick access commands, the user name, the cursor text and
// both colour legends (with BAND_SHOT_DIR set, a picture of each look is saved there). The product look
// paints both bands dark blue, the office themes light grey, and the framework's look a white status bar; a
// text colour fixed for one of them vanished on another.

#include "ContravaRibbonStatusBar.h"
#include "KVXRibbonStyle.h"

#include <DrawHelpers.h>
#include <HWMRibbonStyle.h>
#include <RibbonBar.h>
#include <RibbonMainWindow.h>
#include <RibbonQuickAccessBar.h>
#include <RibbonStyle.h>

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace HarloRibbon;

namespace {

constexpr qreal kReadable = 4.5;

struct LookCase
{
    const char* name;
    std::function<RibbonStyle*()> make;
    int theme;
};

std::ostream& operator<<(std::ostream& out, const LookCase& look)
{
    return out << look.name << " theme " << look.theme;
}

// The colour most pixels of the area have: the ground the text is written on.
QRgb groundOf(const QImage& area)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            ++counts[area.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    return ground;
}

// The strongest contrast any pixel of the area has against its ground: the cores of the glyphs.
qreal strongestContrast(const QImage& area)
{
    const QColor ground(groundOf(area));
    qreal best = 1;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            best = qMax(best, DrawHelpers::contrastRatio(QColor(area.pixel(x, y)), ground));
    return best;
}

class BandTextContrast : public ::testing::TestWithParam<LookCase>
{
protected:
    void SetUp() override
    {
        RibbonStyle* style = GetParam().make();
        style->setTheme(GetParam().theme);
        // The application owns it from here; a style set before the application existed has no owner.
        QPointer<QStyle> old = QApplication::style();
        QApplication::setStyle(style);
        delete old.data();
        m_style = style;
    }
    void TearDown() override { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    RibbonStyle* m_style = nullptr;
};

TEST_P(BandTextContrast, TitleRowAndStatusBarTextsRead)
{
    RibbonMainWindow window;
    window.setWindowTitle(QStringLiteral("HarlDiffer"));
    RibbonBar* bar = window.ribbonBar();
    bar->addPage(QStringLiteral("Home"));
    // A command without a picture shows its text on the title row.
    QAction* login = bar->getQuickAccessBar()->addAction(QStringLiteral("Login"));
    auto* status = new ContravaRibbonStatusBar;
    window.setStatusBar(status);
    status->initCustomBar();
    status->updateStatusText(ContravaRibbonStatusBar::UserField, QStringLiteral("e2e.user@example.com"));
    status->updateStatusText(ContravaRibbonStatusBar::TextField, QStringLiteral("    X:12.5, Y:-3"));
    window.setCentralWidget(new QLabel(QStringLiteral("drawing area")));
    window.resize(1000, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->isVisible() && status->width() > 4; }, 30000));
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);

    // The status bar's ground is what the style says it paints, and its texts read on it.
    const QColor statusGround(shot.pixel(status->mapTo(&window, QPoint(status->width() - 4, 11))));
    EXPECT_LT(DrawHelpers::contrastRatio(statusGround, m_style->bandFace(RibbonStyle::Band::StatusBar)), 1.2)
        << "painted " << statusGround.name().toStdString();
    QList<QLabel*> texts;
    for (int id : {int(ContravaRibbonStatusBar::UserField), int(ContravaRibbonStatusBar::TextField)})
        texts << qobject_cast<QLabel*>(status->field(id));
    status->setStatusVisible(ContravaRibbonStatusBar::FileLegendField, true);
    for (int id :
         {int(ContravaRibbonStatusBar::CompareLegendField), int(ContravaRibbonStatusBar::FileLegendField)})
        for (QLabel* label : status->field(id)->findChildren<QLabel*>())
            if (!label->text().trimmed().isEmpty())
                texts << label;
    ASSERT_EQ(texts.size(), 2 + 3 + 2);
    // The legend shows once the status bar has laid it out.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(texts.begin(), texts.end(), [](QLabel* label) {
                return label && label->isVisible() && label->width() > 0;
            });
        },
        30000));
    const QImage withFiles = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // For a person to look at: BAND_SHOT_DIR names a folder for one picture per look.
    if (const QString dir = qEnvironmentVariable("BAND_SHOT_DIR"); !dir.isEmpty())
        withFiles.save(QStringLiteral("%1/band-%2-%3.png")
                           .arg(dir, QLatin1String(GetParam().name))
                           .arg(GetParam().theme));
    for (QLabel* label : texts) {
        ASSERT_NE(label, nullptr);
        const QColor pen = label->palette().color(label->foregroundRole());
        EXPECT_GE(DrawHelpers::contrastRatio(pen, statusGround), kReadable)
            << label->text().toStdString() << " in " << pen.name().toStdString();
        const QRect area(label->mapTo(&window, QPoint()), label->size());
        EXPECT_GE(strongestContrast(withFiles.copy(area)), kReadable) << label->text().toStdString();
    }

    // The quick access command's text reads on the title row.
    auto* button = qobject_cast<QToolButton*>(bar->getQuickAccessBar()->widgetForAction(login));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    const QRect area(button->mapTo(&window, QPoint()), button->size());
    const QColor titleGround(groundOf(shot.copy(area)));
    EXPECT_LT(DrawHelpers::contrastRatio(titleGround, m_style->bandFace(RibbonStyle::Band::TitleRow)), 1.2)
        << "painted " << titleGround.name().toStdString();
    EXPECT_GE(DrawHelpers::contrastRatio(m_style->bandText(RibbonStyle::Band::TitleRow), titleGround),
              kReadable);
    EXPECT_GE(strongestContrast(shot.copy(area)), kReadable);
}

// A switched theme gives the bars that exist already their new text colour.
TEST_P(BandTextContrast, ThemeSwitchRecoloursTheBars)
{
    RibbonMainWindow window;
    auto* status = new ContravaRibbonStatusBar;
    window.setStatusBar(status);
    status->initCustomBar();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int other = GetParam().theme == OfficeStyle::ProgramTheme ? OfficeStyle::Office2010Silver
                                                                    : OfficeStyle::ProgramTheme;
    m_style->setTheme(other);
    EXPECT_EQ(status->palette().color(QPalette::WindowText), m_style->bandText(RibbonStyle::Band::StatusBar));
    EXPECT_EQ(window.ribbonBar()->getQuickAccessBar()->palette().color(QPalette::ButtonText),
              m_style->bandText(RibbonStyle::Band::TitleRow));
}

INSTANTIATE_TEST_SUITE_P(
    EveryLook, BandTextContrast,
    ::testing::Values(LookCase{"Product", [] { return new KVXRibbonStyle; }, OfficeStyle::ProgramTheme},
                      LookCase{"Product", [] { return new KVXRibbonStyle; }, OfficeStyle::Office2010Blue},
                      LookCase{"Product", [] { return new KVXRibbonStyle; }, OfficeStyle::Office2010Silver},
                      LookCase{"Framework", [] { return new HWMRibbonStyle; }, OfficeStyle::ProgramTheme},
                      LookCase{"Framework", [] { return new HWMRibbonStyle; }, OfficeStyle::Office2010Blue},
                      LookCase{"Framework", [] { return new HWMRibbonStyle; }, OfficeStyle::Office2010Silver},
                      LookCase{"Kit", [] { return new RibbonStyle; }, OfficeStyle::ProgramTheme},
                      LookCase{"Kit", [] { return new RibbonStyle; }, OfficeStyle::Office2010Blue},
                      LookCase{"Kit", [] { return new RibbonStyle; }, OfficeStyle::Office2010Silver}),
    [](const ::testing::TestParamInfo<LookCase>& info) {
        return std::string(info.param.name) + "Theme" + std::to_string(info.param.theme);
    });

} // namespace
