/*
 * Runs the widget sheet program as a child process and checks that it exits with 0 and writes a
 * large, many-coloured picture, which allows for small changes in fonts and layout.
 */
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(WidgetSheetTest, WritesAPictureOfTheWidgets)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("sheet.png"));
    QProcess sheet;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The sheet reads the real skin beside the program, not this test's folder.
    env.remove(QStringLiteral("CONTRAVA_PROGRAM_DIR"));
    // The offscreen platform lets the child draw without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    sheet.setProcessEnvironment(env);
    sheet.start(QStringLiteral(WIDGET_SHEET_EXE), {out});
    ASSERT_TRUE(sheet.waitForFinished(60000));
    ASSERT_EQ(sheet.exitCode(), 0) << sheet.readAllStandardError().toStdString();

    const QImage image(out);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 1000);
    EXPECT_GT(image.height(), 800);
    // Samples one pixel in seven in both directions; an empty sheet would yield a single colour,
    // so more than 20 shows that widgets were drawn.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
}
