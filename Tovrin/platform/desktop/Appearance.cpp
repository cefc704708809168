/*
 * Reports whether windows should be dark, starting from the application palette's lightness and
 * then following the desktop portal's colour scheme. The constructor watches the application for
 * palette changes, subscribes to the portal's SettingChanged signal and sends one asynchronous
 * Read, so the palette decides until an answer comes. Both the answer and a later signal store the
 * scheme and call update(), which emits changed only when the result differs. settled is emitted
 * once, either when the first answer arrives or at once when there is no bus. shared() prefers an
 * installed watcher and otherwise builds a default one on first use.
 */
#include "platform/desktop/Appearance.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>

namespace desktop {

const QString Appearance::portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString Appearance::portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Appearance::portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString Appearance::schemeNamespace = QStringLiteral("org.freedesktop.appearance");
const QString Appearance::schemeKey = QStringLiteral("color-scheme");

namespace {

// Guarded pointer: if the installed watcher is destroyed, this becomes null and shared() falls
// back to the default one.
QPointer<Appearance> installed;
// Made lazily by shared(); if it is destroyed, the next shared() call builds a new one.
QPointer<Appearance> standard;

} // namespace

Appearance::Appearance(QObject* parent) : Appearance(QDBusConnection::sessionBus(), parent) {}

Appearance::Appearance(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus), m_dark(paletteIsDark()) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
    }
    // No answer can ever come, so the watcher settles at once and the scheme stays empty, leaving
    // the palette to decide.
    if (!m_bus.isConnected()) {
        settle();
        return;
    }
    // The slot's parameter types are looked up by name: QDBusVariant must be
    // known before the first variant has gone through the bus.
    qRegisterMetaType<QDBusVariant>();
    // Subscribed before Read is sent, so a change that arrives while the Read is in flight is not
    // lost.
    m_bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"),
                  this, SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface,
                                                       QStringLiteral("Read"));
    read << schemeNamespace << schemeKey;
    // Parented to this object, so the watcher is deleted with it even if no answer ever arrives.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &Appearance::firstAnswer);
}

Appearance::~Appearance() = default;

Appearance& Appearance::shared() {
    if (installed) {
        return *installed;
    }
    if (!standard) {
        standard = new Appearance(QCoreApplication::instance());
    }
    return *standard;
}

void Appearance::setShared(Appearance* appearance) {
    installed = appearance;
}

std::optional<uint> Appearance::schemeFromPortalValue(const QVariant& value) {
    QVariant inner = value;
    // Read() of portal version 1 wraps the value in a second variant.
    for (int depth = 0; depth < 2 && inner.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth) {
        inner = inner.value<QDBusVariant>().variant();
    }
    qint64 scheme = -1;
    // Only integer types are accepted; a bool, double or string gives nothing. In range, int 2
    // gives 2, while uint 3 or LongLong -1 gives nothing.
    switch (inner.metaType().id()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Short:
    case QMetaType::ULongLong:
    case QMetaType::LongLong:
        scheme = inner.toLongLong();
        break;
    default:
        return std::nullopt;
    }
    if (scheme < 0 || scheme > 2) {
        return std::nullopt;
    }
    return uint(scheme);
}

bool Appearance::paletteIsDark() {
    const QPalette palette = QGuiApplication::palette();
    // With window lightness 0.1 and text lightness 0.9 the palette counts as dark; equal lightness
    // counts as light.
    return palette.color(QPalette::Window).lightnessF() <
           palette.color(QPalette::WindowText).lightnessF();
}

void Appearance::firstAnswer(QDBusPendingCallWatcher* call) {
    // The watcher is deleted later because it is still emitting finished when this slot runs.
    call->deleteLater();
    // An error reply is invalid, which leaves the scheme empty.
    const QDBusPendingReply<QDBusVariant> reply = *call;
    // A change that arrived before the answer is newer than the answer.
    if (!m_portalScheme && reply.isValid()) {
        m_portalScheme = schemeFromPortalValue(QVariant::fromValue(reply.value()));
    }
    update();
    // Update runs before settle, so a listener of settled already sees the final isDark().
    settle();
}

void Appearance::portalSettingChanged(const QString& nameSpace, const QString& key,
                                      const QDBusVariant& value) {
    if (nameSpace != schemeNamespace || key != schemeKey) {
        return;
    }
    // A value that fails to parse empties the scheme, handing the decision back to the palette.
    m_portalScheme = schemeFromPortalValue(QVariant::fromValue(value));
    update();
}

bool Appearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() &&
        event->type() == QEvent::ApplicationPaletteChange) {
        update();
    }
    // The event is only observed and is never consumed.
    return QObject::eventFilter(watched, event);
}

void Appearance::update() {
    bool dark = paletteIsDark();
    // Comparing the optional with 1u is false when it is empty, so both no answer and scheme 0
    // fall back to the palette.
    if (m_portalScheme == 1u) {
        dark = true;
    } else if (m_portalScheme == 2u) {
        dark = false;
    }
    if (dark != m_dark) {
        m_dark = dark;
        emit changed(dark);
    }
}

void Appearance::settle() {
    // Idempotent: a second call emits nothing.
    if (!m_settled) {
        m_settled = true;
        emit settled();
    }
}

} // namespace desktop
