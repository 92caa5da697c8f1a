/*
 * Turns widgets into images, keeps them with captions in the order they were added, and writes
 * them as PNG files. grab() and isBlank() are static and do not touch the kept list. add() extends
 * the list, while blankShots(), compose() and save() read it without changing it. save() writes
 * the single shots first and then the result of compose().
 */
#include "ShotSheet.h"

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QSaveFile>
#include <QWidget>

namespace ContravaTest {

namespace {

bool writePng(const QImage& image, const QString& path, QString* error)
{
    QSaveFile file(path);
    // The target is replaced at commit(), which is reached once the whole image was encoded; an
    // earlier failure leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

ShotSheet::ShotSheet(const QString& title) : m_title(title) {}

QImage ShotSheet::grab(QWidget* window, const QList<QWidget*>& popups)
{
    if (!window)
        return QImage();
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    // The bounds are in window coordinates and go negative when a popup starts left of or above
    // the window. For a 200 x 100 window and a 100 x 80 popup at (-20, 50) they become 220 x 130
    // from (-20, 0), so the window is painted at (20, 0) and the popup at (0, 50).
    QRect bounds(QPoint(0, 0), window->size());
    for (QWidget* popup : popups) {
        if (popup && popup->isVisible())
            bounds |= QRect(popup->mapToGlobal(QPoint(0, 0)) - origin, popup->size());
    }
    QImage canvas(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(QColor(96, 96, 96));
    QPainter painter(&canvas);
    painter.drawPixmap(-bounds.topLeft(), window->grab());
    for (QWidget* popup : popups) {
        if (popup && popup->isVisible())
            painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - origin - bounds.topLeft(), popup->grab());
    }
    return canvas;
}

bool ShotSheet::isBlank(const QImage& image)
{
    if (image.isNull())
        return true;
    // One 32-bit format lets each scan line be read as QRgb, whatever format the shot had.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = argb.pixel(0, 0);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (line[x] != first)
                return false;
        }
    }
    return true;
}

void ShotSheet::add(const QString& caption, const QImage& image)
{
    m_shots.append({caption, image});
}

QStringList ShotSheet::blankShots() const
{
    QStringList blank;
    for (const Shot& shot : m_shots) {
        if (isBlank(shot.image))
            blank.append(shot.caption);
    }
    return blank;
}

QImage ShotSheet::compose() const
{
    QFont font;
    font.setPointSize(11);
    const int band = QFontMetrics(font).height() + 10;
    const int gap = 12;
    // This sum must match the steps of y below, or the last shots are cut off. With a band of 28,
    // one 300 x 200 shot gives a 400 x 280 sheet: 28 + 12 for the title, then 28 + 200 + 12.
    int width = 400, height = band + gap;
    for (const Shot& shot : m_shots) {
        width = qMax(width, shot.image.width() + 2 * gap);
        height += band + shot.image.height() + gap;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(64, 64, 64));
    QPainter painter(&sheet);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(gap, 0, width - 2 * gap, band), Qt::AlignVCenter, m_title);
    int y = band + gap;
    for (int i = 0; i < m_shots.size(); ++i) {
        const Shot& shot = m_shots.at(i);
        painter.setPen(QColor(230, 230, 230));
        painter.drawText(QRect(gap, y, width - 2 * gap, band), Qt::AlignVCenter,
                         QStringLiteral("%1. %2 (%3 x %4)")
                             .arg(i + 1)
                             .arg(shot.caption)
                             .arg(shot.image.width())
                             .arg(shot.image.height()));
        y += band;
        painter.drawImage(gap, y, shot.image);
        y += shot.image.height() + gap;
    }
    return sheet;
}

bool ShotSheet::save(const QString& directory, const QString& name, QString* error) const
{
    if (!QDir().mkpath(directory)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(directory);
        return false;
    }
    const QDir dir(directory);
    // Numbers start at 1 with at least two digits, so the third shot of "menu" becomes
    // menu-03.png. The first failure ends the loop: files already written stay, and the sheet is
    // not written.
    for (int i = 0; i < m_shots.size(); ++i) {
        const QString file =
            dir.filePath(QStringLiteral("%1-%2.png").arg(name).arg(i + 1, 2, 10, QLatin1Char('0')));
        if (!writePng(m_shots.at(i).image, file, error))
            return false;
    }
    return writePng(compose(), dir.filePath(name + QStringLiteral(".png")), error);
}

} // namespace ContravaTest
