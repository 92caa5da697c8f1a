/*
 * Stores the connection settings of a message broker and leaves connecting and publishing to the
 * back end's subclass. The subclass reads the settings from the protected fields.
 */
#pragma once

#include "KVXCollaborationExport.h"

#include <QJsonObject>
#include <QObject>

// The message service a back end may provide (a broker subscription).
class KVXCOLLABORATION_EXPORT KVXCWMessage : public QObject
{
    Q_OBJECT
public:
    explicit KVXCWMessage(QObject* parent = nullptr);
    ~KVXCWMessage() override;

    // These setters only store their value and do not reconnect, so set them before connectBroker.
    void setBrokerURI(const QString& uri) { m_brokerURI = uri; }
    void setUserName(const QString& name) { m_userName = name; }
    void setPassword(const QString& password) { m_password = password; }
    void setTopic(const QString& topic) { m_topic = topic; }

    virtual bool connectBroker() = 0;
    virtual void disconnectBroker() = 0;
    virtual bool publish(const QJsonObject& msg) = 0;

signals:
    // The message goes by value, so a receiver does not depend on the sender's object.
    void notify(QJsonObject msg);

protected:
    QString m_brokerURI;
    QString m_userName;
    QString m_password;
    QString m_topic;
};
