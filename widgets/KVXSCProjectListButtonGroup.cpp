/*
 * Builds a bar with two buttons and turns their clicks into separate signals. A QButtonGroup maps
 * each button to an enum value; its idClicked signal reaches onSCButtonClicked(), which emits the
 * signal for that id. The same ids let setButtonEnable() find a button.
 */
#include "KVXSCProjectListButtonGroup.h"

#include "KVXStyleHelper.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

KVXSCProjectListButtonGroup::KVXSCProjectListButtonGroup(QWidget* parent) : QWidget(parent), m_group(nullptr)
{
    // Creates m_group, so it must run before the connection below.
    initWidgetButtonGroup();
    connect(m_group, &QButtonGroup::idClicked, this, &KVXSCProjectListButtonGroup::onSCButtonClicked);
}

KVXSCProjectListButtonGroup::~KVXSCProjectListButtonGroup()
{
    // The group has no parent and is freed here. The buttons are children of this widget, and
    // deleting the group does not delete them.
    delete m_group;
}

void KVXSCProjectListButtonGroup::initWidgetButtonGroup()
{
    auto* layout = new QHBoxLayout(this);
    m_group = new QButtonGroup;
    // The order of these calls sets the order from left to right; the ids play no part in it.
    createNewButton(layout, OkButton, tr("好的"), QStringLiteral("KVXSCProjectListButtonGroup_OK"));
    createNewButton(layout, NewButton, tr("新建"), QStringLiteral("KVXSCProjectListButtonGroup_Add"));
    layout->setAlignment(Qt::AlignCenter);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(15);
    setFixedHeight(30);
    setObjectName(QStringLiteral("KVXSCProjectListButtonGroup"));
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
}

void KVXSCProjectListButtonGroup::createNewButton(QHBoxLayout* layout, int id, QString text,
                                                  QString objectName)
{
    auto* button = new QPushButton(text, this);
    m_group->addButton(button, id);
    button->setObjectName(objectName);
    button->setFixedHeight(24);
    layout->addWidget(button);
}

void KVXSCProjectListButtonGroup::initConnections()
{
    connect(m_group, &QButtonGroup::idClicked, this, &KVXSCProjectListButtonGroup::onSCButtonClicked);
}

void KVXSCProjectListButtonGroup::setButtonEnable(bool enable, KVXProjectListWidgetButton button)
{
    // button() returns null for an id that is not in the group, and the call then does nothing.
    if (QAbstractButton* b = m_group->button(button))
        b->setEnabled(enable);
}

void KVXSCProjectListButtonGroup::onSCButtonClicked(int id)
{
    if (id == NewButton)
        emit scAddButtonClicked();
    else if (id == OkButton)
        emit scOkButtonClicked();
}

// Fills the whole background grey; the buttons are child widgets and are drawn on top afterwards.
void KVXSCProjectListButtonGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(224, 224, 224));
}
