/*
 * Answers the capture tool's questions to the system through Qt and, for the window under a point,
 * through direct xcb requests. Callers get the object from current(), which prefers an installed
 * source over the built-in one. Grabbing first checks the platform and reports a failure as a null
 * picture plus a reason. Window lookup reads the window tree afresh on each call, since windows
 * can move or vanish between calls, and treats a failed request as nothing found.
 */
#include "OECaptureSource.h"

#include "KVXMessageBox.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QWidget>

#include <QX11Info>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Null means that current() hands out the built-in source; the pointer is not owned.
OECaptureSource* s_installed = nullptr;

// Pieces of the X window tree under the cursor, read through xcb.
class XcbWindowTree
{
public:
    XcbWindowTree() : m_connection(QX11Info::connection()), m_root(QX11Info::appRootWindow()) {}

    bool valid() const { return m_connection && m_root; }

    // Each round takes the topmost candidate that contains the point, remembers its rectangle and
    // goes on with its children. The walk ends when no child contains the point, so the last match
    // is the deepest one.
    QRect windowAt(const QPoint& global, xcb_window_t exclude) const
    {
        const QSet<xcb_window_t> skipped = ancestors(exclude);
        xcb_window_t found = 0;
        QRect rect;
        // Both this list and the root's children run bottom to top, which is why the loop below
        // counts down.
        QVector<xcb_window_t> candidates = clientStacking();
        if (candidates.isEmpty())
            candidates = children(m_root);
        // Topmost first; then down through the children of each window found.
        while (true) {
            xcb_window_t next = 0;
            for (int i = candidates.size() - 1; i >= 0; --i) {
                const xcb_window_t w = candidates.at(i);
                if (skipped.contains(w))
                    continue;
                const QRect r = viewableRect(w);
                if (r.contains(global)) {
                    next = w;
                    rect = r;
                    break;
                }
            }
            if (!next)
                break;
            found = next;
            candidates = children(found);
        }
        return found ? rect : QRect();
    }

private:
    // The caller owns an xcb reply and must release it with free, which this pointer does on every
    // return path.
    template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

    QVector<xcb_window_t> children(xcb_window_t window) const
    {
        // A null reply, for instance because the window has vanished meanwhile, counts as a window
        // without children.
        Reply<xcb_query_tree_reply_t> reply(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr), &std::free);
        if (!reply)
            return {};
        const xcb_window_t* list = xcb_query_tree_children(reply.get());
        return QVector<xcb_window_t>(list, list + xcb_query_tree_children_length(reply.get()));
    }

    // The window manager's client list, bottom to top; empty without a window manager.
    QVector<xcb_window_t> clientStacking() const
    {
        static const char name[] = "_NET_CLIENT_LIST_STACKING";
        // The 1 asks for an existing atom only, so a name unknown to the server comes back as
        // XCB_ATOM_NONE instead of being created.
        Reply<xcb_intern_atom_reply_t> atom(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 1, sizeof name - 1, name),
                                  nullptr),
            &std::free);
        if (!atom || atom->atom == XCB_ATOM_NONE)
            return {};
        // The length limit counts 32-bit units, so at most 4096 windows are read.
        Reply<xcb_get_property_reply_t> prop(
            xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, m_root, atom->atom, XCB_ATOM_WINDOW, 0, 4096),
                nullptr),
            &std::free);
        if (!prop || prop->format != 32)
            return {};
        const auto* list = static_cast<const xcb_window_t*>(xcb_get_property_value(prop.get()));
        // The value length is in bytes and a window id takes four, so 40 bytes give 10 windows.
        return QVector<xcb_window_t>(list, list + xcb_get_property_value_length(prop.get()) / 4);
    }

    // The window and its parents up to the root (so that a frame around the capture window is skipped too).
    QSet<xcb_window_t> ancestors(xcb_window_t window) const
    {
        QSet<xcb_window_t> result;
        // A window of 0 gives an empty set. The contains test ends the loop should the tree change
        // during the walk and lead back to a window already seen.
        while (window && window != m_root && !result.contains(window)) {
            result.insert(window);
            Reply<xcb_query_tree_reply_t> reply(
                xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr),
                &std::free);
            window = reply ? reply->parent : 0;
        }
        return result;
    }

    // The window's rectangle on the root when it is viewable and drawn; null otherwise.
    QRect viewableRect(xcb_window_t window) const
    {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window),
                                            nullptr),
            &std::free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            return QRect();
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr),
            &std::free);
        if (!geometry)
            return QRect();
        // The position in the geometry reply is relative to the window's parent, so the origin is
        // translated to the root to make it comparable with the global point.
        Reply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(
                m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr),
            &std::free);
        if (!origin)
            return QRect();
        return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

bool canGrab(QString* reason)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") ||
        platform.startsWith(QLatin1String("wayland"))) {
        *reason = QStringLiteral("the %1 platform cannot take a picture of the screen").arg(platform);
        return false;
    }
    return true;
}

} // namespace

OECaptureSource::~OECaptureSource() = default;

QRect OECaptureSource::desktopRect() const
{
    return QApplication::desktop()->geometry();
}

// reason must point to a string: each failure path writes to it, while success leaves it
// untouched.
QPixmap OECaptureSource::grab(const QRect& rect, QString* reason) const
{
    if (!canGrab(reason))
        return QPixmap();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        *reason = QStringLiteral("there is no screen");
        return QPixmap();
    }
    // On X11 window 0 is the root window, which spans all screens.
    const QPixmap picture = screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height());
    if (picture.isNull())
        *reason = QStringLiteral("the screen could not be grabbed");
    return picture;
}

QRect OECaptureSource::windowAt(const QPoint& global, const QWidget* exclude) const
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !QX11Info::isPlatformX11())
        return QRect();
    const XcbWindowTree tree;
    if (!tree.valid())
        return QRect();
    // winId() creates a native window if the widget has none yet. With 0 no window is skipped.
    return tree.windowAt(global, exclude ? xcb_window_t(exclude->winId()) : 0);
}

QString OECaptureSource::saveFileName(QWidget* parent, const QString& caption, const QString& name,
                                      const QString& filter) const
{
    return QFileDialog::getSaveFileName(parent, caption, name, filter);
}

void OECaptureSource::showError(QWidget* parent, const QString& text) const
{
    KVXMessageBox::error(text, QString(), parent);
}

OECaptureSource* OECaptureSource::current()
{
    static OECaptureSource system;
    return s_installed ? s_installed : &system;
}

void OECaptureSource::install(OECaptureSource* source)
{
    // The source must outlive its installation, because current() returns this raw pointer until
    // another source or nullptr is installed.
    s_installed = source;
}
