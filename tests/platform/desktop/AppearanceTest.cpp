/*
 * Tests desktop::Appearance, which decides whether the desktop is dark. It uses the colour scheme
 * a portal reports over D-Bus, or else the application palette. The fixture starts a private bus,
 * FakePortal serves a chosen scheme in a chosen answer shape, and settledWatcher waits for the
 * first answer before isDark is read. Later tests change the scheme or the palette and count the
 * changed signals.
 */
#include "FakePortal.h"
#include "PrivateBus.h"

#include "platform/desktop/Appearance.h"

#include <QApplication>
#include <QDBusVariant>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using desktop::Appearance;

namespace {

// Only Window and WindowText are set; the dark and light palettes differ in these two roles.
QPalette paletteOf(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(30, 30, 32) : QColor(240, 240, 240));
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    return palette;
}

// Each test starts from a light application palette and leaves it so.
class AppearanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setPalette(paletteOf(false));
        // A failed ASSERT in SetUp stops the test before any watcher talks to a bus that did not
        // start.
        ASSERT_TRUE(bus.start()) << bus.error().toStdString();
    }
    // Reset to light so a dark palette set by one test does not carry into the next.
    void TearDown() override { QApplication::setPalette(paletteOf(false)); }

    std::unique_ptr<Appearance> settledWatcher() {
        auto appearance = std::make_unique<Appearance>(bus.connect(QStringLiteral("client")));
        // Waits up to ten seconds, since the portal's answer arrives asynchronously over the bus.
        EXPECT_TRUE(QTest::qWaitFor([&] { return appearance->isSettled(); }, 10000));
        return appearance;
    }

    PrivateBus bus;
};

} // namespace

TEST(AppearanceValue, SchemeIsAnIntegerFromZeroToTwoInOneOrTwoVariants) {
    const auto once = [](const QVariant& v) { return QVariant::fromValue(QDBusVariant(v)); };
    const auto twice = [&](const QVariant& v) { return once(once(v)); };
    struct Case {
        const char* what;
        QVariant value;
        std::optional<uint> scheme;
    };
    const Case cases[] = {
        {"dark in one variant", once(1u), 1u},
        {"light in two variants", twice(2u), 2u},
        {"no preference", twice(0u), 0u},
        {"a signed integer", once(1), 1u},
        {"bare", QVariant(2u), 2u},
        {"three variants deep", once(twice(1u)), std::nullopt},
        {"out of range", once(3u), std::nullopt},
        {"negative", once(-1), std::nullopt},
        {"text", once(QStringLiteral("1")), std::nullopt},
        {"a fraction", once(1.0), std::nullopt},
        {"nothing", QVariant(), std::nullopt},
    };
    // Accepted: an integer from 0 to 2, signed or unsigned, bare or inside one or two QDBusVariant
    // layers. Three layers, values outside 0..2, text, a double and an empty QVariant give no
    // scheme.
    for (const Case& c : cases) {
        EXPECT_EQ(Appearance::schemeFromPortalValue(c.value), c.scheme) << c.what;
    }
}

TEST_F(AppearanceTest, PortalDecidesAndOtherwiseThePaletteDoes) {
    struct Case {
        const char* what;
        std::optional<FakePortal::Answer> answer; // nothing: no portal on the bus
        uint scheme;
        bool darkPalette;
        bool dark;
    };
    const Case cases[] = {
        {"dark, version 1 reply", FakePortal::Answer::wrappedTwice, 1, false, true},
        {"dark, one variant", FakePortal::Answer::wrappedOnce, 1, false, true},
        {"light over a dark palette", FakePortal::Answer::wrappedTwice, 2, true, false},
        {"no preference, light palette", FakePortal::Answer::wrappedTwice, 0, false, false},
        {"no preference, dark palette", FakePortal::Answer::wrappedTwice, 0, true, true},
        {"unknown value", FakePortal::Answer::wrappedOnce, 7, true, true},
        {"error reply", FakePortal::Answer::error, 1, true, true},
        {"text reply", FakePortal::Answer::text, 1, false, false},
        {"no portal", std::nullopt, 1, true, true},
    };
    // Scheme 1 means dark and 2 light, whatever the palette. Scheme 0, an unknown value such as 7,
    // an error reply, a text reply or no portal leave the palette to decide.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QApplication::setPalette(paletteOf(c.darkPalette));
        std::unique_ptr<FakePortal> portal;
        if (c.answer) {
            portal = std::make_unique<FakePortal>(bus, c.scheme, *c.answer);
            ASSERT_TRUE(portal->registered());
        }
        const auto appearance = settledWatcher();
        EXPECT_EQ(appearance->isDark(), c.dark);
    }
}

TEST_F(AppearanceTest, PortalChangesAreFollowedLive) {
    FakePortal portal(bus, 2);
    const auto appearance = settledWatcher();
    ASSERT_FALSE(appearance->isDark());
    QSignalSpy changes(appearance.get(), &Appearance::changed);
    portal.setColorScheme(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 1; }, 10000));
    EXPECT_TRUE(appearance->isDark());
    // The changed signal carries the new dark value as its first argument.
    EXPECT_TRUE(changes.at(0).at(0).toBool());

    // While the portal holds a scheme, the palette does not count.
    QApplication::setPalette(paletteOf(false));
    portal.setColorScheme(1); // a repeat changes nothing
    portal.setColorScheme(2);
    // The second counted change is the switch to 2, not the repeated 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 2; }, 10000));
    EXPECT_FALSE(appearance->isDark());

    // Back to "no preference": the dark palette decides from then on.
    QApplication::setPalette(paletteOf(true));
    // The dark palette alone neither alters isDark nor emits while the portal says light.
    EXPECT_FALSE(appearance->isDark());
    portal.setColorScheme(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 3; }, 10000));
    EXPECT_TRUE(appearance->isDark());
    // readCount 1: the scheme is read once at start, and later values arrive only by signal.
    EXPECT_EQ(portal.readCount(), 1);
}

TEST_F(AppearanceTest, WithoutAPortalPaletteChangesAreFollowed) {
    const auto appearance = settledWatcher();
    ASSERT_FALSE(appearance->isDark());
    QSignalSpy changes(appearance.get(), &Appearance::changed);
    QApplication::setPalette(paletteOf(true));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_TRUE(appearance->isDark());
    // Setting the same dark palette again emits nothing; changed fires only when the result
    // switches.
    QApplication::setPalette(paletteOf(true));
    EXPECT_EQ(changes.count(), 1);
    QApplication::setPalette(paletteOf(false));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_FALSE(appearance->isDark());
}

TEST(AppearanceWithoutBus, SettlesAtOnceOnThePalette) {
    // A named connection that was never opened is not connected, so there is no portal to ask and
    // the watcher settles at once.
    Appearance appearance{QDBusConnection(QStringLiteral("no such connection"))};
    EXPECT_TRUE(appearance.isSettled());
    EXPECT_FALSE(appearance.portalScheme().has_value());
    EXPECT_EQ(appearance.isDark(), Appearance::paletteIsDark());
}

TEST(AppearanceShared, AnInstalledWatcherIsTheSharedOne) {
    Appearance mine{QDBusConnection(QStringLiteral("no such connection"))};
    Appearance::setShared(&mine);
    EXPECT_EQ(&Appearance::shared(), &mine);
    // Cleared before mine is destroyed, so shared() is not left pointing at it for later tests.
    Appearance::setShared(nullptr);
}
