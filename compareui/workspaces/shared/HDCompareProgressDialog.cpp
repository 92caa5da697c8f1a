/*
 * Converts progress counts to whole percentages, such as 30 of 40 to 75, and accepts the dialog at
 * the end.
 */
#include "workspaces/shared/HDCompareProgressDialog.h"

#include "KVXPushButton.h"

HDCompareProgressDialog::HDCompareProgressDialog(QWidget* parent)
    : KVXProgressDialog(QStringLiteral("comparing"), 100, QString(), parent)
{
    m_cancelButton->hide();
    m_tips = QStringLiteral("%");
    setTotalNum(100);
}

HDCompareProgressDialog::~HDCompareProgressDialog() = default;

void HDCompareProgressDialog::offerCancel()
{
    m_cancelButton->show();
}

void HDCompareProgressDialog::onProgress(int count, int total)
{
    // Widened to 64 bits because count * 100 overflows an int above 21,474,836.
    if (total != 0 && count != total)
        onCurrentNum(static_cast<int>(static_cast<qint64>(count) * 100 / total));
    else
        accept();
}
