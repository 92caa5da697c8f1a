#pragma once

#include "KVXFrameworkExport.h"

#include <QDialog>
#include <QEvent>
#include <QMap>
#include <QPoint>

class QLabel;

// The framework's About box: frameless, 500 pixels wide and as tall as the product picture, with the
// application's name, version, home page, feedback address and copyright. It is moved by dragging with the
// left button; a press on the home-page link is reported to the usage collector.
class KVXFRAMEWORK_EXPORT KVXUtilityAboutFrame : public QDialog
{
    Q_OBJECT

public:
    explicit KVXUtilityAboutFrame(QWidget* parent = nullptr);
    ~KVXUtilityAboutFrame() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    QLabel* homePageLabel() const { return m_homePage; }
    QLabel* pictureLabel() const { return m_picture; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    void InitDialog();
    // One usage event (no labels, value -1).
    virtual void sendUsageEvent(const QString& category, const QString& action);

private:
    struct WatchEntry
    {
        QObject* object;
        QString category;
        QString action;
        bool pressed;
        QEvent::Type trigger;
    };
    void watch(QObject* object, const QString& category, const QString& action, QEvent::Type trigger);

    QMap<QObject*, WatchEntry*> m_watches;
    bool m_dragging = false;
    QPoint m_dragOffset;
    QLabel* m_picture = nullptr;
    QLabel* m_homePage = nullptr;
};
