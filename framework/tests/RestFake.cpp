/*
 * Answers GET and POST requests from a table of paths that the test fills with answer(), and keeps
 * a copy of each request for later checks. handle() runs on the HTTP server's threads while the
 * test thread fills the table and reads the recordings, so one mutex guards both.
 */
#include "RestFake.h"

std::string RestFake::Request::header(const char* name) const
{
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

RestFake::RestFake()
{
    // The handler captures this and is registered before the server starts, so no request can
    // arrive without it.
    const auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    m_server.server().Get(".*", handler);
    m_server.server().Post(".*", handler);
    m_server.start();
}

void RestFake::answer(const std::string& path, int status, const std::string& body,
                      const std::string& contentType)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[path] = {status, body, contentType};
}

QString RestFake::base() const
{
    return m_server.url(QString());
}

void RestFake::handle(const httplib::Request& req, httplib::Response& res)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Recording comes before the lookup, so requests answered with 404 are kept too.
    m_requests.push_back({req.method, req.path, req.target, req.headers, req.params, req.body, req.files});
    const auto it = m_answers.find(req.path);
    if (it == m_answers.end()) {
        res.status = 404;
        res.set_content("<html><body>not found</body></html>", "text/html");
        return;
    }
    res.status = it->second.status;
    res.set_content(it->second.body, it->second.contentType.c_str());
}

std::vector<RestFake::Request> RestFake::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::vector<RestFake::Request> RestFake::requestsTo(const std::string& path) const
{
    std::vector<Request> matching;
    // requests() takes the lock and returns a copy; locking here as well would deadlock, since the
    // mutex is not recursive.
    for (const Request& request : requests())
        if (request.path == path)
            matching.push_back(request);
    return matching;
}
