#pragma once

#include "KVXDialogUIBase.h"

#include <QList>
#include <QMutex>

class KVXPushButton;
class QLabel;
class QProgressBar;
class QTimer;

// The family's progress window: title, tip line, thin bar, count "current/total tip" and Cancel/Done.
class KVXUISTYLE_EXPORT KVXProgressDialog : public KVXDialogUIBase
{
    Q_OBJECT
public:
    KVXProgressDialog(const QString& title, int totalNum, QString tips, QWidget* parent = nullptr);
    ~KVXProgressDialog() override;

    void updateFinishState(bool finished);
    void enableCancel(bool enable);

signals:
    void cancelOperartion();

public slots:
    void setTotalNum(int totalNum);
    void updateTips(QString strTips);
    virtual void onCurrentNum(int curNum);
    // Shows Done at once and closes the dialog a second later, without holding up the window.
    void onFinish();

private slots:
    void onTimer();
    void onBtnClicked();

protected:
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_tipLabel = nullptr;
    QLabel* m_countLabel = nullptr;
    KVXPushButton* m_cancelButton = nullptr;
    QString m_totalText;
    QList<int> m_numQueue;
    QMutex m_queueMutex;
    int m_totalNum;
    bool m_finished = false;
    QString m_tips;

private:
    void buildContent();
    void showNumber(int number);

    QTimer* m_finishTimer = nullptr;
};
