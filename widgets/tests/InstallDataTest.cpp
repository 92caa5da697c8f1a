/*
 * Checks that the skin, images and style sheets were installed next to the test program and can be
 * read. Paths are built from the program's own directory, so the working directory does not
 * matter. Images are decoded and not merely looked for, because QImage is null for a missing file
 * and for an unreadable one alike. The sheets are read as text and searched, without being applied
 * to a widget.
 */
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

// The skin, its images and the check-out marks land beside the program, complete.
TEST(KVXInstallDataTest, SkinAndImagesLandBesideTheProgram)
{
    const QString bin = QCoreApplication::applicationDirPath();
    const QString images = bin + QStringLiteral("/Skin/default/images/");
    for (const char* name : {"msg_info.png", "msg_success.png", "msg_question.png", "msg_failed.png",
                             "error.png", "prompt_info.png"})
        EXPECT_FALSE(QImage(images + QLatin1String(name)).isNull()) << name;
    for (const char* name : {"checkOut.png", "checkIn.png", "otherCheckOut.png"})
        EXPECT_EQ(QImage(bin + QStringLiteral("/images/checkOut/") + QLatin1String(name)).size(),
                  QSize(16, 16))
            << name;

    QFile sheet(bin + QStringLiteral("/Skin/default/default.qss"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(sheet.readAll());
    // Every image the sheet names exists, and the sheet addresses the fixed object names of the library.
    const QRegularExpression url(QStringLiteral("url\\(\\$StyleName\\$([^)]+)\\)"));
    // The pattern captures what follows $StyleName$ up to the closing bracket, so
    // url($StyleName$error.png) yields error.png, which is then loaded from the images directory.
    int urls = 0;
    for (auto it = url.globalMatch(text); it.hasNext(); ++urls) {
        const QString file = it.next().captured(1);
        EXPECT_FALSE(QImage(images + file).isNull()) << file.toStdString();
    }
    // Keeps the loop above from passing without checking anything, as it would if the pattern
    // stopped matching the sheet.
    EXPECT_GT(urls, 10);
    // These selectors have to agree with the object names and classes set in code. Renaming one
    // side alone leaves the widget unstyled without any error at run time.
    for (const char* name :
         {"#wid_title",       "#widget_title",        "#label_title",        "#btn_min",
          "#btn_max",         "#btn_close",           "btn_max=\"true\"",    "#line",
          "#KVXPushButton_0", "#KVXPushButton_1",     "#KVXPushButton_4",    "#KVXProgressBar",
          "#KVXLineEdit",     "#KVXLineEditPassword", "#DockableFrame",      "#DockableFrame_WithTopBorder",
          "KVXCheckBox",      "KVXRadioButton",       "#KVXListWidget",      "#KVXCombobox",
          "#KVXDateEdit",     "#KVXTextEdit",         "#initTableViewTipBox"})
        EXPECT_TRUE(text.contains(QLatin1String(name))) << name;
}

// The program's own images (tip dialog, tips, tab bars) and the scroll-bar sheet land beside the program.
TEST(KVXInstallDataTest, ProgramImagesAndScrollBarSheetLandBesideTheProgram)
{
    const QString bin = QCoreApplication::applicationDirPath();
    for (const char* name :
         {"closedefault.png", "Close_Enter.png", "Close_Down.png", "tips_error.png", "TabBar-close.png",
          "seeMore.png", "left.png", "left_gray.png", "right.png", "right_gray.png"})
        EXPECT_FALSE(QImage(bin + QStringLiteral("/images/") + QLatin1String(name)).isNull()) << name;
    QFile scroll(bin + QStringLiteral("/res/Theme_Default/Qss/ScrollBar.qss"));
    ASSERT_TRUE(scroll.open(QIODevice::ReadOnly));
    EXPECT_TRUE(scroll.readAll().contains("QScrollBar"));
}
