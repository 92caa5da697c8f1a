#pragma once

#include "KVXDialogUIBase.h"
#include "KVXFrameworkExport.h"

class QCheckBox;
class QScrollArea;
class KVXPushButton;

// The notice that the privacy policy changed: "Start" (accepted) only after the box is ticked; "Back" or
// closing rejects.
class KVXFRAMEWORK_EXPORT hxPrivatePolicyFrame : public KVXDialogUIBase
{
    Q_OBJECT

public:
    explicit hxPrivatePolicyFrame(QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return m_checkBox; }
    KVXPushButton* startButton() const { return m_startButton; }

public slots:
    void slotUpdateBtnState();

protected:
    // Gives the wrapped text the height it needs, within what the fixed size allows.
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox* m_checkBox = nullptr;
    KVXPushButton* m_startButton = nullptr;
    QScrollArea* m_textArea = nullptr;
};
