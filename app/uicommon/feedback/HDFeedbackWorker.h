#pragma once

#include "ContravaUICommonExport.h"
#include "hxBaseWorker.h"

#include <QByteArray>
#include <QString>

// Posts one feedback text to the family's REST server ("/api/feedbacks") on the worker pool. When it ends
// it tells whether the server took the feedback, so the user can be told.
class CONTRAVAUICOMMON_EXPORT HDFeedbackWorker : public hxBaseWorker
{
    Q_OBJECT

public:
    explicit HDFeedbackWorker(const QString& comment);

    // Any 2xx answer is success; no server address, a transfer error or another status is failure.
    bool doWork() override;

    // The request body: "email", "satisfy", "help", "comment", "md5", in that order.
    static QByteArray requestBody(const QString& userName, const QString& comment);

signals:
    // Emitted on the worker's thread when the request has ended; message says why it failed.
    void feedbackFinished(bool succeeded, const QString& message);

private:
    bool fail(const QString& message);
    // What the user is told of a failed post: the network service's result (HTTP status or transfer code).
    static QString failureText(int status);

    QString m_comment;
};
