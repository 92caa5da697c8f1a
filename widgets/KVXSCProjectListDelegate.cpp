/*
 * Lets the user rename a list row in place and leaves the decision about the name to the owning
 * list widget. createEditor() tells the owner which row is edited, setModelData() asks it whether
 * the text may be stored, and the editor's destruction is passed on as lineEditEditFinish.
 */
#include "KVXSCProjectListDelegate.h"

#include "KVXSCProjectListWidget.h"
#include "KVXTableViewTipBox.h"
#include "KVXToolTip.h"

#include <QLineEdit>
#include <QRegExpValidator>

// With any other parent m_owner is null: an editor still opens, but setModelData() stores nothing.
KVXSCProjectListDelegate::KVXSCProjectListDelegate(QObject* parent)
    : QItemDelegate(parent), m_owner(qobject_cast<KVXSCProjectListWidget*>(parent))
{
}

QWidget* KVXSCProjectListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    // Limits a name to 255 characters; the validator is a child of the editor and goes with it.
    editor->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^.{0,255}$")), editor));
    if (!m_owner)
        return editor;
    m_owner->setLastEditItem(m_owner->getListWidgetItemByIndex(index));
    // Destruction follows a commit as well as an abandoned edit, so one connection covers both.
    connect(editor, &QObject::destroyed, this, &KVXSCProjectListDelegate::lineEditEditFinish);
    // The editor was reopened after a refused name, so the reason is shown beside it.
    // getLastError() also clears that text.
    if (m_owner->canReEdit()) {
        KVXToolTip::showToolTip(editor, new KVXTableViewTipBox(m_owner->getLastError()), true, true, 10000,
                                QColor(198, 198, 198), QColor(255, 255, 255));
    }
    return editor;
}

void KVXSCProjectListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    editor->activateWindow();
    auto* line = qobject_cast<QLineEdit*>(editor);
    // The view may call this again while the editor is open; filling only an empty field keeps
    // what the user has typed.
    if (line && line->text().isEmpty())
        line->setText(index.data(Qt::DisplayRole).toString());
}

void KVXSCProjectListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                            const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line || !m_owner)
        return;
    // On refusal the model keeps the old name, and the owner has noted that the row must be edited
    // again.
    if (m_owner->canFinishEditState(line->text(), index))
        model->setData(index, line->text(), Qt::EditRole);
}

void KVXSCProjectListDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                    const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}
