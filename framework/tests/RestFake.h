#pragma once

#include "TestServers.h"

#include <QString>

#include <map>
#include <mutex>
#include <string>
#include <vector>

// The family's REST server for the tests, on 127.0.0.1: answers each path as told (404 otherwise) and
// records every request with its headers, raw target, body and multipart parts.
class RestFake
{
public:
    struct Request
    {
        std::string method;
        std::string path;
        std::string target; // as sent, query still encoded
        httplib::Headers headers;
        httplib::Params params;
        std::string body;
        httplib::MultipartFormDataMap files;

        std::string header(const char* name) const;
        bool hasHeader(const char* name) const { return headers.find(name) != headers.end(); }
    };

    RestFake();
    // How the path is answered from now on.
    void answer(const std::string& path, int status, const std::string& body,
                const std::string& contentType = "application/json");
    // Base address, for example "http://127.0.0.1:40123".
    QString base() const;
    std::vector<Request> requests() const;
    std::vector<Request> requestsTo(const std::string& path) const;

private:
    struct Answer
    {
        int status;
        std::string body;
        std::string contentType;
    };
    void handle(const httplib::Request& req, httplib::Response& res);

    mutable std::mutex m_mutex;
    std::map<std::string, Answer> m_answers;
    std::vector<Request> m_requests;
    LoopbackServer m_server;
};
