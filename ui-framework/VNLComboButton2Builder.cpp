/*
 * Puts off making a combo button until its group is known. The first comboButton call fixes the
 * group; later calls ignore theirs until the button is deleted, after which a new one is made.
 */
#include "VNLComboButton2Builder.h"

#include "VNLComboButton2.h"

VNLComboButton2Builder::VNLComboButton2Builder(int style, QWidget* parent) : QWidget(parent), m_style(style)
{
}

VNLComboButton2Builder::~VNLComboButton2Builder()
{
    deleteComboButton();
}

VNLComboButton2* VNLComboButton2Builder::comboButton(HarloRibbon::RibbonGroup* group)
{
    if (!m_combo)
        m_combo = new VNLComboButton2(group, m_style);
    return m_combo.data();
}

VNLComboButton2* VNLComboButton2Builder::builtComboButton() const
{
    return m_combo.data();
}

void VNLComboButton2Builder::deleteComboButton()
{
    delete m_combo.data();
}
