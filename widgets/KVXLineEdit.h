/*
 * Declares the edit together with its icon label and button. The constructor creates both as
 * children of the edit, so they live as long as it does and the accessors do not return null.
 */
#pragma once

#include "KVXUIStyleExport.h"

#include <QLineEdit>

class QHBoxLayout;
class QLabel;
class QPushButton;

// One-line edit with an optional icon inside each end; in password mode it refuses select-all, copy and
// paste.
class KVXUISTYLE_EXPORT KVXLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit KVXLineEdit(QWidget* parent = nullptr, int width = 279, int height = 26);
    ~KVXLineEdit() override;

    void setLeftIcon(const QString& normal, const QString& hover, const QString& pressed);
    void setRightIcon(const QString& normal, const QString& hover, const QString& pressed);
    // Call before setLeftIcon, because the text margins are not recomputed here; the same order
    // holds for the right side.
    void setLeftIconSize(int width, int height);
    void setRightIconSize(int width, int height);
    void getLeftIconSize(int& width, int& height);
    void getRightIconSize(int& width, int& height);

    QLabel* leftIcon() const { return m_leftIcon; }
    QPushButton* rightButton() const { return m_rightButton; }

signals:
    void rigthButtonClicked();
    void inputTextLength(const int& textLength);

protected:
    void keyPressEvent(QKeyEvent* event) override;

protected slots:
    void onRightButtonClicked();
    void checkInputTextLength(const QString& text);

private:
    void initView();
    void updateTextAlign();

    QLabel* m_leftIcon = nullptr;
    QPushButton* m_rightButton = nullptr;
    QHBoxLayout* m_layout = nullptr;
    // Gaps in pixels, used both as the layout's side margins and as the base of the text margins.
    int m_rightGap = 6;
    int m_leftGap = 3;
};
