/*
 * Runs the loopback endpoint on the server's own threads while the test thread waits and reads.
 * One mutex guards the lists and both flags, and one condition variable announces every change to
 * them. The getters return copies, so a test can go through a list while further hits arrive.
 */
#include "HitServer.h"

HitServer::HitServer()
{
    m_server.server().Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool first = !m_firstArrived;
        m_firstArrived = true;
        m_changed.notify_all();
        // Waiting gives up the mutex, so holdFirst, release and the getters still work. The hit is
        // stored only afterwards, so it is not yet in bodies() while held. The 60 s limit keeps a
        // test that never releases from hanging.
        if (first)
            m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return !m_hold; });
        m_bodies.append(QByteArray::fromStdString(request.body));
        m_agents.append(QByteArray::fromStdString(request.get_header_value("User-Agent")));
        m_changed.notify_all();
        response.set_content("", "text/plain");
    });
    // Started after the handler is registered, so no request can find the path unserved.
    m_server.start();
}

bool HitServer::waitFor(int count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_bodies.size() >= count; });
}

QList<QByteArray> HitServer::bodies()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bodies;
}

QList<QByteArray> HitServer::userAgents()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_agents;
}

void HitServer::holdFirst()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hold = true;
}

void HitServer::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hold = false;
    m_changed.notify_all();
}

bool HitServer::firstArrived(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_firstArrived; });
}
