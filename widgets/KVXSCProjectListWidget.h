#pragma once

#include "KVXSCWidgetType.h"
#include "KVXUIStyleExport.h"

#include <QList>
#include <QWidget>

class KVXListWidget;
class KVXSCProjectListDelegate;
class QListWidgetItem;
struct ToolTipParam;

// A checkable list of subcontract projects. A newly added project is renamed in place; the owner judges each
// new name through checkSCProjectNameLegal and checkSCProjectNameIsExist, and a rejected name reopens the
// editor with the message as a tip.
//
// The two check signals answer through their reference arguments: connect them directly (Qt::DirectConnection
// or AutoConnection) to receivers on the GUI thread; a queued connection would leave the answers unset.
class KVXUISTYLE_EXPORT KVXSCProjectListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KVXSCProjectListWidget(KVXSCWidgetType type, QWidget* parent = nullptr);
    ~KVXSCProjectListWidget() override;

    void appendItem(QString name, int id, bool enabled);
    void newAddItem(QString name, int id);
    void removeItem(int id);
    void updateItemState(QString name, int id, bool enabled);
    void updateItemName(QString name, int id);
    void selectItem(QString name);
    void cancelAllItemSelection();
    QList<int> getSelectedItemIDList() const;
    bool canFinishEditState(QString text, const QModelIndex& index);
    QListWidgetItem* getListWidgetItemByIndex(const QModelIndex& index) const;
    int getLongestItemNameWidth(QString extra) const;
    QString getLastError();
    void setLastEditItem(QListWidgetItem* item) { m_lastEditItem = item; }
    bool canReEdit() const { return m_reEdit; }
    void setCanReEdit(bool reEdit) { m_reEdit = reEdit; }
    KVXSCWidgetType getWidgetType() const { return m_type; }
    KVXListWidget* listWidget() const { return m_list; }

signals:
    void modifyItemName(QString itemName, int itemID);
    void checkSCProjectNameIsExist(QString itemName, bool& isExist);
    void checkSCProjectNameLegal(QString itemName, bool& bOk, QString& errText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onEditFinished();
    void onItemEntered(QListWidgetItem* item);
    void onCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);

private:
    struct Entry
    {
        QString name;
        int id;
        bool enabled;
        QListWidgetItem* item;
        bool isNew;
    };

    void initWidgetLayout(KVXSCWidgetType type);
    void initConnections();
    QString getListWidgetObjectName(KVXSCWidgetType type) const;
    void prepareTipBoxPara(ToolTipParam* param, QListWidgetItem* item, const QString& text);
    QListWidgetItem* makeRow(const QString& name);
    int entryIndex(int id) const;

    KVXListWidget* m_list = nullptr;
    QList<Entry> m_entries;
    KVXSCProjectListDelegate* m_delegate = nullptr;
    QListWidgetItem* m_hoveredItem = nullptr;
    QListWidgetItem* m_currentItem = nullptr;
    QListWidgetItem* m_lastEditItem = nullptr;
    bool m_reEdit = false;
    KVXSCWidgetType m_type;
    QString m_lastError;
};
