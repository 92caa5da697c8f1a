/*
 * Builds the title bar's widget tree in code and leaves the pointers in the form's members. The
 * outer layout holds widget_title, which stacks a top label over one row: caption column,
 * stretching centre, button column. Widgets get a parent on creation and nested layouts get theirs
 * when added, so Qt deletes them with the bar. Wiring by name comes last because it depends on the
 * object names set before it.
 */
#include "KVXTitleBarForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

// The name does double duty: it is the object name for style sheets and the middle part of the
// slot name on_<name>_clicked. setFixedSize pins minimum and maximum alike, so the size policy
// cannot stretch the button.
QPushButton* KVXTitleBarBase::makeSystemButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    button->setFixedSize(29, 22);
    // Without focus, a click on a window button leaves the keyboard focus in the dialog's current
    // field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(29, 22));
    button->setFlat(false);
    button->setText(QString());
    return button;
}

void KVXTitleBarBase::setupUi(QWidget* bar)
{
    // A name the caller has already set is kept, so style rules that select the bar by that name
    // still match.
    if (bar->objectName().isEmpty())
        bar->setObjectName(QStringLiteral("KVXTitleBarBase"));
    // Only a starting size: a parent layout sets the real width, while the Fixed policy holds the
    // height to the size hint.
    bar->resize(943, 43);
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    bar->setStyleSheet(QString());
    bar->setWindowTitle(QString());

    horizontalLayout_3 = new QHBoxLayout(bar);
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setContentsMargins(0, 0, 1, 0);

    widget_title = new QWidget(bar);
    widget_title->setObjectName(QStringLiteral("widget_title"));
    widget_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    verticalLayout_3 = new QVBoxLayout(widget_title);
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);

    label_title_top = new QLabel(widget_title);
    label_title_top->setObjectName(QStringLiteral("label_title_top"));
    verticalLayout_3->addWidget(label_title_top);

    // Created without a parent because it is nested; addLayout further down hands it to
    // verticalLayout_3.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(0);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

    verticalLayout = new QVBoxLayout();
    verticalLayout->setSpacing(0);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    // -1 leaves a margin unset, and in a nested layout an unset margin counts as zero.
    horizontalLayout_2->setContentsMargins(-1, 0, -1, -1);

    label_ico = new QLabel(widget_title);
    label_ico->setObjectName(QStringLiteral("label_ico"));
    // A hidden widget takes no room in a layout, so the title starts at the left edge until the
    // icon is shown.
    label_ico->hide();
    horizontalLayout_2->addWidget(label_ico);

    label_title = new QLabel(widget_title);
    label_title->setObjectName(QStringLiteral("label_title"));
    // The label stays as wide as its text needs; spare width goes to widget_title_center instead.
    label_title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    horizontalLayout_2->addWidget(label_title);
    verticalLayout->addLayout(horizontalLayout_2);

    // An expanding filler that takes the spare height below the caption and so keeps the caption
    // at the top.
    widget_label_bottom = new QWidget(widget_title);
    widget_label_bottom->setObjectName(QStringLiteral("widget_label_bottom"));
    widget_label_bottom->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    verticalLayout->addWidget(widget_label_bottom);
    horizontalLayout->addLayout(verticalLayout);

    widget_title_center = new QWidget(widget_title);
    widget_title_center->setObjectName(QStringLiteral("widget_title_center"));
    // Takes the free width and thereby pushes the caption and the buttons to opposite ends.
    widget_title_center->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    horizontalLayout->addWidget(widget_title_center);

    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));

    horizontalLayoutSysBtn = new QHBoxLayout();
    horizontalLayoutSysBtn->setSpacing(0);
    horizontalLayoutSysBtn->setObjectName(QStringLiteral("horizontalLayoutSysBtn"));
    horizontalLayoutSysBtn->setContentsMargins(-1, 0, 0, -1);
    btn_min = makeSystemButton(widget_title, "btn_min");
    btn_max = makeSystemButton(widget_title, "btn_max");
    btn_close = makeSystemButton(widget_title, "btn_close");
    horizontalLayoutSysBtn->addWidget(btn_min);
    horizontalLayoutSysBtn->addWidget(btn_max);
    horizontalLayoutSysBtn->addWidget(btn_close);
    verticalLayout_2->addLayout(horizontalLayoutSysBtn);

    // Same filler as under the caption, here holding the buttons at the top edge.
    widget_sys_btn_bottom = new QWidget(widget_title);
    widget_sys_btn_bottom->setObjectName(QStringLiteral("widget_sys_btn_bottom"));
    widget_sys_btn_bottom->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    verticalLayout_2->addWidget(widget_sys_btn_bottom);
    horizontalLayout->addLayout(verticalLayout_2);

    verticalLayout_3->addLayout(horizontalLayout);
    horizontalLayout_3->addWidget(widget_title);

    // Searches the bar's children by object name, so it must follow the last setObjectName; a
    // child named later would stay unconnected.
    QMetaObject::connectSlotsByName(bar);
}

} // namespace Ui
