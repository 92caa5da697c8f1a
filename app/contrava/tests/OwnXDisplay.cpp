/*
 * Runs a private Xvfb and plays the window manager's part over short-lived xcb connections. The
 * constructor starts the server and reads its display number from standard output; the name stays
 * empty if any of that fails, which is what isRunning() tests. windowNamed() and askToClose() each
 * open their own connection to that display and close it before returning, so the window id is all
 * that passes between them. The destructor ends the server.
 */
#include "OwnXDisplay.h"

#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // The 0 is only_if_exists: the server creates a name it does not know yet, so NONE comes back
    // only when there is no reply.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

QString titleOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t utf8Name, xcb_atom_t utf8)
{
    // The UTF-8 title is tried first, then the older WM_NAME. A property that is missing or of
    // another type yields no value bytes, which leads on to the next pair. The length 1024 counts
    // 32-bit units, so up to 4096 bytes are read.
    for (const auto& [property, type] :
         {std::pair<xcb_atom_t, xcb_atom_t>{utf8Name, utf8},
          std::pair<xcb_atom_t, xcb_atom_t>{XCB_ATOM_WM_NAME, XCB_ATOM_STRING}}) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr);
        QString title;
        if (reply && xcb_get_property_value_length(reply) > 0)
            title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                      xcb_get_property_value_length(reply));
        std::free(reply);
        if (!title.isEmpty())
            return title;
    }
    return QString();
}

} // namespace

OwnXDisplay::OwnXDisplay()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return;
    // The server picks a free number itself and writes it once it takes connections.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    // Descriptor 1 makes the server write its number to the pipe read below. With -noreset it does
    // not reset when its last client leaves, which the brief connections of this class would
    // otherwise cause.
    m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1280x1024x24")});
    if (!m_server.waitForStarted(30000))
        return;
    QByteArray number;
    // The number may arrive in pieces, so reading goes on to the newline; a timeout or the
    // server's exit ends the loop as well. Output "99\n" gives the name ":99".
    while (!number.contains('\n') && m_server.waitForReadyRead(30000))
        number += m_server.readAllStandardOutput();
    number = number.trimmed();
    if (!number.isEmpty())
        m_name = QStringLiteral(":") + QString::fromLatin1(number);
}

OwnXDisplay::~OwnXDisplay()
{
    if (m_server.state() != QProcess::NotRunning) {
        // The server gets 30 seconds to end by itself before it is killed; the last wait collects
        // the killed process.
        m_server.terminate();
        if (!m_server.waitForFinished(30000))
            m_server.kill();
        m_server.waitForFinished(30000);
    }
}

uint32_t OwnXDisplay::windowNamed(const QString& title) const
{
    const QByteArray display = m_name.toLatin1();
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    uint32_t found = 0;
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_atom_t utf8Name = atom(connection, "_NET_WM_NAME");
        const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        // With no window manager to put frames around them, top-level windows are direct children
        // of the root, so one level of the tree is enough.
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
        const int count = tree ? xcb_query_tree_children_length(tree) : 0;
        const xcb_window_t* children = tree ? xcb_query_tree_children(tree) : nullptr;
        for (int i = 0; i < count && found == 0; ++i) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[i]), nullptr);
            // A window can vanish after the tree was read; its attributes reply is then null and
            // it is passed over. Children come bottom to top, so of two equal titles the lower
            // window is found.
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (viewable && titleOf(connection, children[i], utf8Name, utf8) == title)
                found = children[i];
        }
        std::free(tree);
    }
    // xcb_connect() returns an object even on failure, and that has to be released too.
    xcb_disconnect(connection);
    return found;
}

void OwnXDisplay::askToClose(uint32_t window) const
{
    const QByteArray display = m_name.toLatin1();
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom(connection, "WM_PROTOCOLS");
        event.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
        // With an empty event mask the server delivers the event to the client that created the
        // window. The call does not wait for the window to close; the caller has to watch for
        // that.
        event.data.data32[1] = XCB_CURRENT_TIME;
        // Waited for: a request the server has not taken in yet may go with the connection.
        std::free(xcb_request_check(connection,
                                    xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                           reinterpret_cast<const char*>(&event))));
    }
    xcb_disconnect(connection);
}
