#pragma once

#include <QPointer>
#include <QWidget>

class VNLComboButton2;
namespace HarloRibbon {
class RibbonGroup;
}

// Stands in a widget action for a combo button that is built later, on the group it is added to.
class VNLComboButton2Builder : public QWidget
{
    Q_OBJECT

public:
    VNLComboButton2Builder(int style, QWidget* parent = nullptr);
    ~VNLComboButton2Builder() override;

    // Made on the first call with the stored style; the same object afterwards.
    VNLComboButton2* comboButton(HarloRibbon::RibbonGroup* group);
    VNLComboButton2* builtComboButton() const;
    void deleteComboButton();
    int style() const { return m_style; }

private:
    int m_style;
    QPointer<VNLComboButton2> m_combo;
};
