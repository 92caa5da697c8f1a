/*
 * Checks the status bar's four numbered fields: plain labels at 0 and 3, and containers with a
 * colour legend at 1 and 2. Each test gets a newly built and shown bar from the fixture, changes
 * it through updateStatusText and setStatusVisible, and reads the result back from the widgets
 * that field returns. The legends are compared as lists of strings, in which a coloured square is
 * represented by its style sheet. The user field is checked against the user held by the
 * application object.
 */
#include "ContravaRibbonStatusBar.h"

#include "KVXUtilityApp.h"
#include "UICommonTestApp.h"
#include "hxUser.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Lists a container's labels in layout order. A label without text is taken for a colour square
// and gives its style sheet instead, so one list shows both order and colours. A container without
// a layout gives an empty list.
QStringList labelTexts(QWidget* container)
{
    QStringList texts;
    auto* layout = container->layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget()))
            texts << (label->text().isEmpty() ? label->styleSheet() : label->text());
    }
    return texts;
}

// The application object is made once for the suite, since widgets need it; the bar is made anew
// for each test, so no visibility or text carries over.
class StatusBarTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensureUICommonApp(); }
    void SetUp() override
    {
        bar = std::make_unique<ContravaRibbonStatusBar>();
        bar->initCustomBar();
        // isVisible is true only when the parents are shown too, so the visibility checks need the
        // bar on screen.
        bar->show();
    }
    std::unique_ptr<ContravaRibbonStatusBar> bar;
};

} // namespace

TEST_F(StatusBarTest, FieldsAfterInit)
{
    EXPECT_EQ(bar->height(), 22);
    EXPECT_FALSE(bar->isSizeGripEnabled());
    for (int id : {0, 3})
        EXPECT_NE(qobject_cast<QLabel*>(bar->field(id)), nullptr) << id;
    // Asserted, not expected, because the lines below dereference both containers.
    ASSERT_NE(bar->field(1), nullptr);
    ASSERT_NE(bar->field(2), nullptr);
    EXPECT_TRUE(bar->field(0)->isVisible());
    EXPECT_TRUE(bar->field(1)->isVisible());
    EXPECT_FALSE(bar->field(2)->isVisible());
    EXPECT_TRUE(bar->field(3)->isVisible());
    EXPECT_TRUE(qobject_cast<QLabel*>(bar->field(3))->text().isEmpty());
    // Left to right in number order.
    EXPECT_LT(bar->field(0)->x(), bar->field(1)->x());
    // Field 2 is left out of the order check: it is hidden, so the layout gives it no place.
    EXPECT_LT(bar->field(1)->x(), bar->field(3)->x());
    // A second init builds nothing more.
    bar->initCustomBar();
    // Direct children only: the labels of fields 0 and 3 make 2, while the legends' labels belong
    // to their containers. A second set of fields would raise the count to 4.
    EXPECT_EQ(bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
}

TEST_F(StatusBarTest, LegendsHoldSquaresInTheStateColours)
{
    // With "0, 255, 0" filled in this gives "background-color: rgb(0, 255, 0);", the string
    // labelTexts reports for a green square.
    const QString square = QStringLiteral("background-color: rgb(%1);");
    // The first entry is a label of four blanks. Its text is not empty, so it is listed as text
    // and not taken for a square.
    EXPECT_EQ(labelTexts(bar->field(1)),
              (QStringList{"    ", square.arg("0, 255, 0"), "New", square.arg("255, 255, 0"), "Deleted",
                           square.arg("255, 0, 0"), "Modified"}));
    EXPECT_EQ(labelTexts(bar->field(2)),
              (QStringList{"    ", square.arg("0, 255, 0"), "File 1", square.arg("255, 0, 0"), "File 2"}));
    for (int id : {1, 2}) {
        QWidget* legend = bar->field(id);
        // A style sheet on the container could override the text colour that its labels inherit
        // from the bar's palette.
        EXPECT_TRUE(legend->styleSheet().isEmpty());
        EXPECT_EQ(legend->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(legend->font().pointSize(), 10);
        EXPECT_EQ(legend->layout()->spacing(), 4);
        EXPECT_EQ(legend->layout()->contentsMargins(), QMargins());
        for (QLabel* label : legend->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) {
                EXPECT_EQ(label->size(), QSize(16, 16));
            }
        }
    }
}

// The legend texts are written in the bar's text colour, whatever ground the style gives the bar: a fixed
// white vanished on light bars.
TEST_F(StatusBarTest, LegendTextsTakeTheBarsTextColour)
{
    // Fields 0 and 3 are given text because the loop below skips labels that are blank.
    bar->updateStatusText(0, QStringLiteral("someone@example.com"));
    bar->updateStatusText(3, QStringLiteral("    X:1, Y:2"));
    for (const QColor& text : {QColor(Qt::white), QColor(0x47, 0x47, 0x47)}) {
        QPalette palette = bar->palette();
        palette.setColor(QPalette::WindowText, text);
        bar->setPalette(palette);
        for (int id : {0, 1, 2, 3}) {
            QList<QLabel*> labels = bar->field(id)->findChildren<QLabel*>();
            // findChildren returns descendants, not the widget itself, so a field that is a label
            // is added here. For the legend containers the cast gives null, which the loop checks
            // for.
            labels << qobject_cast<QLabel*>(bar->field(id));
            for (QLabel* label : labels) {
                if (label && !label->text().trimmed().isEmpty()) {
                    // Polishing applies the style to the label first, so the palette read next is
                    // the one it is drawn with.
                    label->ensurePolished();
                    EXPECT_EQ(label->palette().color(QPalette::WindowText), text)
                        << id << " " << label->text().toStdString();
                }
            }
        }
    }
}

TEST_F(StatusBarTest, LegendsSwap)
{
    bar->setStatusVisible(1, false);
    bar->setStatusVisible(2, true);
    EXPECT_FALSE(bar->field(1)->isVisible());
    EXPECT_TRUE(bar->field(2)->isVisible());
}

TEST_F(StatusBarTest, CursorTextGoesToTheLastField)
{
    // Gives "    X:12.5, Y:-3"; the field must hold it unchanged, leading blanks included.
    const QString text = QStringLiteral("    X:%1, Y:%2").arg(12.5).arg(-3);
    bar->updateStatusText(3, text);
    EXPECT_EQ(qobject_cast<QLabel*>(bar->field(3))->text(), text);
}

// Unknown numbers and text for the legend containers change nothing and do not fail.
TEST_F(StatusBarTest, UnknownFieldsAndLegendTextAreIgnored)
{
    const QStringList before1 = labelTexts(bar->field(1));
    const QStringList before2 = labelTexts(bar->field(2));
    // The numbers -1 and 4 are unknown to both calls. 1 and 2 are real legends that must ignore
    // text, but hiding them is legitimate, so for these the visibility call gets the unknown
    // number 99 instead.
    for (int id : {-1, 4, 1, 2}) {
        bar->updateStatusText(id, QStringLiteral("x"));
        bar->setStatusVisible(id == 1 || id == 2 ? 99 : id, false);
    }
    EXPECT_EQ(labelTexts(bar->field(1)), before1);
    EXPECT_EQ(labelTexts(bar->field(2)), before2);
    EXPECT_EQ(bar->field(-1), nullptr);
    EXPECT_EQ(bar->field(4), nullptr);
    EXPECT_TRUE(bar->field(1)->isVisible());
}

TEST_F(StatusBarTest, UserFieldShowsTheCurrentUser)
{
    auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance());
    if (!app)
        GTEST_SKIP() << "the application object is not the framework's";
    auto* label = qobject_cast<QLabel*>(bar->field(0));
    // Right after init: the user the framework remembers.
    EXPECT_EQ(label->text(), app->getUser()->userName());
    for (const QString name : {"alice", "bob"}) {
        app->getUser()->setUserName(name, false);
        // Without arguments the call fetches the user name again; two different names show that
        // the label follows each change and does not keep the first.
        bar->updateStatusText();
        EXPECT_EQ(label->text(), name);
    }
}
