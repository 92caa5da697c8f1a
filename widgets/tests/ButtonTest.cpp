/*
 * Checks the button widgets and the tool bar without showing a window. Widths, images and style
 * sheets are compared after direct calls, and painting goes through the paint helper because the
 * push button adjusts its width only then. Expected sizes are stated relative to the measured
 * text, so they do not depend on the installed fonts.
 */
#include "KVXCheckBox.h"
#include "KVXCheckOutPushButton.h"
#include "KVXPushButton.h"
#include "KVXRadioButton.h"
#include "KVXToolBar.h"
#include "KVXToolButton.h"
#include "TestSupport.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// render() runs the widget's paintEvent without showing it. expandedTo keeps the image at least
// 1x1, since an image of zero size is null and cannot be painted on.
void paint(QWidget* widget)
{
    QImage image(widget->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    widget->render(&image);
}

// One row of the widening table. The rows fit growth = 2 x (padding - free) when free is below the
// padding: 2 x (16 - 10) = 12 and 2 x (16 + 20) = 72. With 30 free or padding 0 nothing grows, nor
// does a button whose type is 4 when painted.
struct WideningCase
{
    const char* name;
    int type;
    int typeBeforePaint; // -1: unchanged
    int padding;         // -1: the default 16
    int free;            // button width minus text width
    int growth;
};
} // namespace

TEST(KVXPushButtonTest, WidensOnceWhenTextLeavesTooLittleRoom)
{
    const WideningCase cases[] = {
        {"type 0, 10 px free", 0, -1, -1, 10, 12},
        {"padding 0", 0, -1, 0, 10, 0},
        {"type 4 never widens", 4, -1, -1, -40, 0},
        {"renamed to type 4 before paint", 0, 4, -1, 10, 0},
        {"renamed from type 4 to type 0", 4, 0, -1, 10, 12},
        {"text wider than the button", 0, -1, -1, -20, 72},
        {"enough room", 1, -1, -1, 30, 0},
    };
    for (const WideningCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh button for each row, because widening happens only once in a button's life.
        KVXPushButton button(nullptr, c.type);
        EXPECT_EQ(button.objectName(), QStringLiteral("KVXPushButton_%1").arg(c.type));
        button.setText(QStringLiteral("Compare drawings"));
        const int textWidth = button.fontMetrics().horizontalAdvance(button.text());
        button.setFixedWidth(textWidth + c.free);
        if (c.typeBeforePaint >= 0)
            button.setButtonType(c.typeBeforePaint);
        if (c.padding >= 0)
            button.setButtonPadding(c.padding);
        // Taken after the setters, so the difference measures what painting alone adds.
        const int before = button.width();
        paint(&button);
        EXPECT_EQ(button.width(), before + c.growth);
        // The constructor's type is expected even in the rows where setButtonType was called in
        // between.
        EXPECT_EQ(button.buttonType(), KVXPushButtonType(c.type));

        // Never again: once widened, neither a longer nor a shorter text changes the width.
        if (c.growth == 0)
            continue;
        const int after = button.width();
        button.setText(button.text() + QStringLiteral(" and more and more text"));
        paint(&button);
        button.setText(QStringLiteral("x"));
        paint(&button);
        EXPECT_EQ(button.width(), after);
    }
}

TEST(KVXPushButtonTest, ImageButtonTakesTheNormalImageSize)
{
    const QString normal = writeImage(QStringLiteral("buttons/close.png"), QSize(90, 28), Qt::darkGray);
    KVXPushButton button(nullptr, KVXPushButtonImage);
    // This text would widen an ordinary button; the size must stay that of the image, before and
    // after painting.
    button.setText(QStringLiteral("a text far longer than ninety pixels could ever hold"));
    button.setButtonIcon(normal, normal, normal, normal, normal);
    EXPECT_EQ(button.size(), QSize(90, 28));
    EXPECT_TRUE(button.styleSheet().startsWith(QStringLiteral("QPushButton{background:url(") + normal));
    paint(&button);
    EXPECT_EQ(button.size(), QSize(90, 28));

    KVXPushButton missing(nullptr, KVXPushButtonImage);
    // An image that cannot be loaded has no size, so the button is expected to shrink to 0x0.
    missing.setButtonIcon(QStringLiteral("/nonexistent/a.png"), {}, {}, {}, {});
    EXPECT_EQ(missing.size(), QSize(0, 0));
}

TEST(KVXCheckOutPushButtonTest, StatesShowTheirImagesAndAClickSignalsOnce)
{
    KVXCheckOutPushButton button;
    EXPECT_EQ(button.styleSheet(), QStringLiteral("border:0px;"));
    button.setCheckState(KVXCheckOutPushButton::OtherCheckOut);
    // One pixel at the centre identifies the image by its colour.
    const QImage shown = button.icon().pixmap(16, 16).toImage();
    EXPECT_EQ(shown.pixelColor(8, 8), QColor(255, 128, 0));
    button.setCheckState(KVXCheckOutPushButton::CheckIn);
    EXPECT_EQ(button.icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::gray));
    // Zero is cast in to show that such a state clears the icon instead of keeping the previous
    // one.
    button.setCheckState(KVXCheckOutPushButton::KVXCheckOutType(0));
    EXPECT_TRUE(button.icon().isNull());

    button.setId(7);
    EXPECT_EQ(button.getId(), 7);
    QSignalSpy spy(&button, &KVXCheckOutPushButton::checkInOutClicked);
    // Gives the button a known area, as mouseClick aims at the widget's centre by default.
    button.resize(20, 20);
    QTest::mouseClick(&button, Qt::LeftButton);
    // ASSERT rather than EXPECT: with no signal recorded, the at(0) below would read past the end
    // of the list.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<KVXCheckOutPushButton*>(), &button);
}

TEST(KVXToolButtonTest, CheckableWithTextBesideIconAndToolBarShape)
{
    KVXToolButton tool;
    EXPECT_TRUE(tool.isCheckable());
    EXPECT_EQ(tool.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(tool.font().pixelSize(), 12);
    EXPECT_TRUE(
        tool.styleSheet().startsWith(QStringLiteral("KVXToolButton{border: none; background: #FFFFFF;")));

    KVXToolBar bar;
    EXPECT_EQ(bar.height(), 36);
    // The minimum shows that the height is fixed and not just the current size.
    EXPECT_EQ(bar.minimumHeight(), 36);
    EXPECT_EQ(bar.contentsMargins(), QMargins(4, 2, 4, 2));
    // A non-empty sheet shows that the constructor reached the style helper.
    EXPECT_FALSE(bar.styleSheet().isEmpty());

    KVXRadioButton radio(QStringLiteral("One"));
    EXPECT_EQ(radio.text(), QStringLiteral("One"));
    KVXCheckBox check;
    // Without its own Q_OBJECT the class would report its base's name here, and style rules naming
    // KVXCheckBox would not match.
    EXPECT_STREQ(check.metaObject()->className(), "KVXCheckBox");
}
