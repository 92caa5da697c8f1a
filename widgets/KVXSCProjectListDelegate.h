#pragma once

#include "KVXUIStyleExport.h"

#include <QItemDelegate>

class KVXSCProjectListWidget;

// The in-place name editor of the project list; signals the end of every edit when its editor goes.
class KVXUISTYLE_EXPORT KVXSCProjectListDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit KVXSCProjectListDelegate(QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

signals:
    void lineEditEditFinish();

private:
    KVXSCProjectListWidget* m_owner;
};
