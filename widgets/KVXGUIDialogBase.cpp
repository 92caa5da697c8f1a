/*
 * Creates the widget tree shared by the frameless dialogs: an outer layout holds the border area,
 * and that stacks the title bar over the content area. The members are plain pointers to widgets
 * owned by the dialog through Qt's parent links, so they must not be used once the dialog is gone.
 * Sizes and margins set here are starting values that the dialog may change afterwards.
 */
#include "KVXGUIDialogBase.h"

#include "KVXTitleBarBase.h"

#include <QCoreApplication>
#include <QFrame>
#include <QVBoxLayout>

namespace Ui {

void KVXGUIDialogBase::setupUi(QDialog* dialog)
{
    // A name the caller has already given is kept, since style rules may select by it.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("KVXDialogUIBase"));
    dialog->resize(849, 578);
    dialog->setMinimumSize(0, 0);
    dialog->setStyleSheet(QString());
    dialog->setSizeGripEnabled(true);

    verticalLayout_2 = new QVBoxLayout(dialog);
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    wid_border = new QWidget(dialog);
    wid_border->setObjectName(QStringLiteral("wid_border"));
    wid_border->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    wid_border->setStyleSheet(QString());

    verticalLayout = new QVBoxLayout(wid_border);
    verticalLayout->setSpacing(0);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // Left, top and right leave room for the 8-pixel shadow; KVXDialogUIBase lowers these margins
    // when it has no shadow.
    verticalLayout->setContentsMargins(8, 8, 8, 0);

    wid_title = new ::KVXTitleBarBase(wid_border);
    wid_title->setObjectName(QStringLiteral("wid_title"));
    wid_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    wid_title->setMinimumSize(0, 0);

    // The line is a child of the title bar but is added to no layout, so this geometry holds until
    // KVXDialogUIBase::placeLine moves it to the bar's bottom edge.
    line = new QFrame(wid_title);
    line->setObjectName(QStringLiteral("line"));
    line->setGeometry(QRect(10, 10, 127, 12));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout->addWidget(wid_title);

    wid_content = new QWidget(wid_border);
    wid_content->setObjectName(QStringLiteral("wid_content"));
    wid_content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    verticalLayout->addWidget(wid_content);

    verticalLayout_2->addWidget(wid_border);

    retranslateUi(dialog);
    // Finds children by object name, so it has to run after the widgets have been created and
    // named.
    QMetaObject::connectSlotsByName(dialog);
}

void KVXGUIDialogBase::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("KVXDialogUIBase", "KVXGUIDialogBase"));
}

} // namespace Ui
