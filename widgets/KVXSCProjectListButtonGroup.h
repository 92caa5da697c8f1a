/*
 * Declares a fixed-height button bar that reports its clicks through two signals and leaves the
 * action to the owner.
 */
#pragma once

#include "KVXUIStyleExport.h"

#include <QWidget>

class QButtonGroup;
class QHBoxLayout;

// The button bar under a project list: "OK" left of "New".
class KVXUISTYLE_EXPORT KVXSCProjectListButtonGroup : public QWidget
{
    Q_OBJECT
public:
    // The values serve as QButtonGroup ids. Keep them unique and not negative: -1 makes the group
    // choose an id itself.
    enum KVXProjectListWidgetButton
    {
        NewButton = 0,
        OkButton = 1,
    };

    explicit KVXSCProjectListButtonGroup(QWidget* parent = nullptr);
    ~KVXSCProjectListButtonGroup() override;

    void setButtonEnable(bool enable, KVXProjectListWidgetButton button);

signals:
    void scAddButtonClicked();
    void scOkButtonClicked();

protected slots:
    void onSCButtonClicked(int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initWidgetButtonGroup();
    void createNewButton(QHBoxLayout* layout, int id, QString text, QString objectName);
    void initConnections();

    // Owned by this object and deleted in the destructor, as it has no QObject parent.
    QButtonGroup* m_group;
};
