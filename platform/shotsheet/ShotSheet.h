#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace ContravaTest {

// Collects screenshots of widgets under test and writes them, each on its own and together on
// one captioned sheet, for a developer to look at. Also tells which shots came out blank.
class ShotSheet
{
public:
    explicit ShotSheet(const QString& title);

    // A window as it shows on screen, with the popups given drawn over it where they stand.
    static QImage grab(QWidget* window, const QList<QWidget*>& popups = {});
    // True when every pixel has the same colour (nothing was drawn).
    static bool isBlank(const QImage& image);

    void add(const QString& caption, const QImage& image);
    int count() const { return m_shots.size(); }
    QStringList blankShots() const;
    QImage compose() const;
    // Writes <name>-NN.png for each shot and <name>.png for the sheet into the folder.
    bool save(const QString& directory, const QString& name, QString* error = nullptr) const;

private:
    struct Shot
    {
        QString caption;
        QImage image;
    };
    QString m_title;
    QList<Shot> m_shots;
};

} // namespace ContravaTest
