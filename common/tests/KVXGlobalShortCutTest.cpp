// Global hotkeys: the key tables, clean failure without an X server, and (under xvfb-run) real grabs
// pressed through XTest.
#include "KVXGlobalShortCut.h"
#include "KVXHotKeyTable.h"
#include "KVXLog.h"
#include "KVXWinEventFilter.h"

#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QX11Info>

#include "XTestKeys.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The family log of this test, read back line by line.
class LogFile
{
public:
    LogFile() { KVXLog::initLog(m_dir.path() + "/log.txt", "TEST", 0); }
    ~LogFile() { KVXLog::closeLog(); }
    QString text() const
    {
        QFile f(m_dir.path() + "/log.txt");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
};

QPair<quint32, quint32> nativePair(const QString& text)
{
    const QKeySequence sequence(text, QKeySequence::NativeText);
    const int first = sequence.isEmpty() ? 0 : sequence[0];
    return qMakePair(
        KVXHotKeyTable::nativeKeycode(Qt::Key(first & ~Qt::KeyboardModifierMask)),
        KVXHotKeyTable::nativeModifiers(Qt::KeyboardModifiers(first & Qt::KeyboardModifierMask)));
}

TEST(GlobalHotKeyTable, KeyTextsToVirtualKeyAndFlags)
{
    struct Case
    {
        const char* text;
        quint32 key;
        quint32 modifiers;
    };
    const Case cases[] = {
        {"Ctrl+Shift+F5", 116, 6}, {"Ctrl+E", 69, 2},         {"G", 71, 0},       {"Ctrl+;", 0, 2},
        {"Ctrl+K, Ctrl+L", 75, 2}, {"Alt+Meta+Space", 32, 9}, {"Print", 42, 0},   {"Shift+F24", 135, 4},
        {"Ctrl+Alt+Del", 46, 3},   {"Enter", 13, 0},          {"Return", 13, 0},  {"Backtab", 9, 0},
        {"Ctrl+9", 57, 2},         {"PgDown", 34, 0},         {"Ctrl+,", 108, 2}, {"", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nativePair(c.text), qMakePair(c.key, c.modifiers)) << c.text;
    // The keypad flag is dropped.
    EXPECT_EQ(KVXHotKeyTable::nativeModifiers(Qt::KeypadModifier | Qt::ControlModifier), 2u);
}

TEST(GlobalHotKeyTable, XSymbolsAndMasks)
{
    EXPECT_EQ(KVXHotKeyTable::keysymOfVirtualKey(116), quint32(XK_F5));
    EXPECT_EQ(KVXHotKeyTable::keysymOfVirtualKey(69), quint32(XK_e));
    EXPECT_EQ(KVXHotKeyTable::keysymOfVirtualKey(107), quint32(XK_KP_Add));
    EXPECT_EQ(KVXHotKeyTable::keysymOfVirtualKey(0), 0u);
    EXPECT_EQ(KVXHotKeyTable::xModifiersOf(6), quint16(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL));
    EXPECT_EQ(KVXHotKeyTable::xModifiersOf(9), quint16(XCB_MOD_MASK_1 | XCB_MOD_MASK_4));
    EXPECT_EQ(KVXHotKeyTable::significantXModifiers(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK |
                                                    XCB_MOD_MASK_2 | XCB_BUTTON_MASK_1),
              quint16(XCB_MOD_MASK_CONTROL));
}

TEST(GlobalHotKey, WithoutXServerRegistrationFailsCleanly)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "checks the failure where no X server is used";
    LogFile log;
    {
        KVXGlobalShortCut shortcut("Ctrl+Shift+F5", qApp);
        EXPECT_FALSE(shortcut.isRegistered());
        EXPECT_FALSE(shortcut.registerHotKey());
        EXPECT_FALSE(shortcut.unregisterHotKey());
        EXPECT_FALSE(shortcut.handleKeyPress(71, 4));
    }
    EXPECT_TRUE(log.text().contains("The global HotKey: Ctrl+Shift+F5 register failed."));
}

TEST(GlobalHotKey, UnknownKeyLogsItsText)
{
    LogFile log;
    KVXGlobalShortCut shortcut("Ctrl+;", qApp);
    EXPECT_FALSE(shortcut.isRegistered());
    EXPECT_TRUE(log.text().contains("The global HotKey: Ctrl+; register failed."));
}

TEST(GlobalHotKey, FilterPassesForeignEvents)
{
    KVXGlobalShortCut shortcut("Ctrl+Shift+F7", nullptr);
    QSignalSpy spy(&shortcut, &KVXGlobalShortCut::activated);
    KVXWinEventFilter filter(&shortcut);
    xcb_key_press_event_t press{};
    press.response_type = XCB_KEY_PRESS;
    press.detail = 42;
    press.state = XCB_MOD_MASK_CONTROL;
    long result = 7;
    EXPECT_FALSE(filter.nativeEventFilter("xcb_generic_event_t", &press, &result));
    press.response_type = XCB_KEY_RELEASE;
    EXPECT_FALSE(filter.nativeEventFilter("xcb_generic_event_t", &press, &result));
    EXPECT_FALSE(filter.nativeEventFilter("windows_generic_MSG", &press, &result));
    EXPECT_FALSE(filter.nativeEventFilter("xcb_generic_event_t", nullptr, &result));
    EXPECT_EQ(result, 7);
    EXPECT_EQ(spy.count(), 0);
}

// ---- on a real X server -------------------------------------------------------------------------------

class GlobalHotKeyOnX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        m_other = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(m_other), 0);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_other)).data->root;
    }
    void TearDown() override
    {
        if (m_other)
            xcb_disconnect(m_other);
    }

    static xcb_keycode_t code(xcb_connection_t* c, quint32 keysym)
    {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const xcb_keycode_t found = codes ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
        return found;
    }

    // Whether a second X client may grab the combination now (it is released again at once).
    bool otherClientCanGrab(quint32 keysym, quint16 modifiers)
    {
        const xcb_keycode_t k = code(m_other, keysym);
        xcb_generic_error_t* error =
            xcb_request_check(m_other, xcb_grab_key_checked(m_other, 1, m_root, modifiers, k,
                                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error) {
            std::free(error);
            return false;
        }
        xcb_ungrab_key(m_other, k, m_root, modifiers);
        xcb_flush(m_other);
        return true;
    }

    static void press(quint32 keysym, bool shift) { XTestKeys::pressWithControl(keysym, shift); }

    // A fixed wait on purpose: the checks after it are that a key press does NOT fire (again).
    static void settle(int ms) { QTest::qWait(ms); }

    xcb_connection_t* m_other = nullptr;
    xcb_window_t m_root = 0;
};

TEST_F(GlobalHotKeyOnX11, PressFiresOnceAndDestructionFreesTheGrab)
{
    const quint16 ctrlShift = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
    {
        KVXGlobalShortCut shortcut("Ctrl+Shift+F12", qApp);
        ASSERT_TRUE(shortcut.isRegistered());
        EXPECT_FALSE(otherClientCanGrab(XK_F12, ctrlShift));
        EXPECT_FALSE(otherClientCanGrab(XK_F12, ctrlShift | XCB_MOD_MASK_2)); // NumLock on
        QSignalSpy spy(&shortcut, &KVXGlobalShortCut::activated);
        press(XK_F12, true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 1; }, 30000));
        settle(200);
        EXPECT_EQ(spy.count(), 1);
        // Another combination of the same key does not fire.
        press(XK_F12, false);
        settle(300);
        EXPECT_EQ(spy.count(), 1);
    }
    EXPECT_TRUE(otherClientCanGrab(XK_F12, ctrlShift));
    EXPECT_TRUE(otherClientCanGrab(XK_F12, ctrlShift | XCB_MOD_MASK_2));
}

TEST_F(GlobalHotKeyOnX11, TwoShortcutsOfOneCombinationShareTheGrab)
{
    auto first = std::make_unique<KVXGlobalShortCut>("Ctrl+Shift+F11", qApp);
    KVXGlobalShortCut second("Ctrl+Shift+F11", qApp);
    ASSERT_TRUE(first->isRegistered());
    ASSERT_TRUE(second.isRegistered());
    first.reset();
    EXPECT_TRUE(second.isRegistered());
    EXPECT_FALSE(otherClientCanGrab(XK_F11, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
    QSignalSpy spy(&second, &KVXGlobalShortCut::activated);
    press(XK_F11, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }, 30000));
}

TEST_F(GlobalHotKeyOnX11, FreeingCtrlEKeepsG)
{
    // Their old ids collided (69 ^ 2 == 71 ^ 0); the grabs are kept apart by key and modifiers.
    auto ctrlE = std::make_unique<KVXGlobalShortCut>("Ctrl+E", qApp);
    KVXGlobalShortCut g("G", qApp);
    ASSERT_TRUE(ctrlE->isRegistered());
    ASSERT_TRUE(g.isRegistered());
    ctrlE.reset();
    EXPECT_TRUE(otherClientCanGrab(XK_e, XCB_MOD_MASK_CONTROL));
    EXPECT_FALSE(otherClientCanGrab(XK_g, 0));
}

TEST_F(GlobalHotKeyOnX11, OnlyTheFirstKeyOfASequenceIsGrabbed)
{
    KVXGlobalShortCut shortcut("Ctrl+K, Ctrl+L", qApp);
    ASSERT_TRUE(shortcut.isRegistered());
    EXPECT_FALSE(otherClientCanGrab(XK_k, XCB_MOD_MASK_CONTROL));
    EXPECT_TRUE(otherClientCanGrab(XK_l, XCB_MOD_MASK_CONTROL));
}

TEST_F(GlobalHotKeyOnX11, TakenCombinationFailsWithTheLogLine)
{
    const xcb_keycode_t k = code(m_other, XK_F10);
    ASSERT_EQ(xcb_request_check(m_other, xcb_grab_key_checked(m_other, 1, m_root, XCB_MOD_MASK_CONTROL, k,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
              nullptr);
    LogFile log;
    KVXGlobalShortCut shortcut("Ctrl+F10", qApp);
    EXPECT_FALSE(shortcut.isRegistered());
    EXPECT_TRUE(log.text().contains("The global HotKey: Ctrl+F10 register failed."));
}

TEST_F(GlobalHotKeyOnX11, FilterConsumesOnlyItsOwnPair)
{
    KVXGlobalShortCut shortcut("Ctrl+Shift+F9", qApp);
    ASSERT_TRUE(shortcut.isRegistered());
    QSignalSpy spy(&shortcut, &KVXGlobalShortCut::activated);
    KVXWinEventFilter filter(&shortcut);
    xcb_key_press_event_t press{};
    press.response_type = XCB_KEY_PRESS;
    press.detail = code(m_other, XK_F9);
    press.state = XCB_MOD_MASK_CONTROL;
    long result = 0;
    EXPECT_FALSE(filter.nativeEventFilter("xcb_generic_event_t", &press, &result));
    press.detail = code(m_other, XK_F8);
    press.state = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
    EXPECT_FALSE(filter.nativeEventFilter("xcb_generic_event_t", &press, &result));
    EXPECT_EQ(spy.count(), 0);
    press.detail = code(m_other, XK_F9);
    press.state = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK;
    EXPECT_TRUE(filter.nativeEventFilter("xcb_generic_event_t", &press, &result));
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
