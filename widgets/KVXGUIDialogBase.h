#pragma once

#include <QDialog>

class KVXTitleBarBase;
class QFrame;
class QVBoxLayout;
class QWidget;

namespace Ui {

// The fixed form of every frameless dialog: border area, title bar, line and content area.
class KVXGUIDialogBase
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* wid_border = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    ::KVXTitleBarBase* wid_title = nullptr;
    QFrame* line = nullptr;
    QWidget* wid_content = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui
