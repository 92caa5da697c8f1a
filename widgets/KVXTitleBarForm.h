/*
 * Holds plain pointers to the widgets and layouts that setupUi creates, null until it has run.
 * They belong to the bar's object tree, so deleting this object leaves them alive, and deleting
 * the bar leaves the pointers dangling.
 */
#pragma once

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace Ui {

// The widgets of the title bar: caption on the left, the three window buttons on the right.
class KVXTitleBarBase
{
public:
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QWidget* widget_title = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QLabel* label_title_top = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_ico = nullptr;
    QLabel* label_title = nullptr;
    QWidget* widget_label_bottom = nullptr;
    QWidget* widget_title_center = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayoutSysBtn = nullptr;
    QPushButton* btn_min = nullptr;
    QPushButton* btn_max = nullptr;
    QPushButton* btn_close = nullptr;
    QWidget* widget_sys_btn_bottom = nullptr;

    // Call once per bar: Qt refuses a second top-level layout on the same widget.
    void setupUi(QWidget* bar);

private:
    QPushButton* makeSystemButton(QWidget* parent, const char* name);
};

} // namespace Ui
