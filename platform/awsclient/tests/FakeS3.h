#pragma once
// An S3-compatible object store on 127.0.0.1 for the tests: objects in memory, path-style addresses, and
// every request's AWS signature version 4 checked against the known secret (403 when it does not match).

#include <httplib.h>

#include <QByteArray>
#include <QString>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class FakeS3
{
public:
    FakeS3(std::string accessKey, std::string secret, std::string region);
    ~FakeS3();

    QString endpoint() const;
    QByteArray object(const std::string& path) const;
    int refused() const { return m_refused; }
    int requests() const { return m_requests; }

    // Why the request's signature does not hold, or empty when it does.
    std::string checkSignature(const httplib::Request& req) const;

private:
    std::string m_accessKey, m_secret, m_region;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_objects;
    std::atomic<int> m_refused{0};
    std::atomic<int> m_requests{0};
};
