#include "home/StudioAnimation.h"

#include <QCoreApplication>

const std::array<StudioAnimation, 12>& StudioAnimation::allCases() {
    // The picker's order; fromRawValue() scans this array, so it finds the first case whose title
    // matches.
    static const std::array<StudioAnimation, 12> cases{water,    bubbles, roll,    idle,
                                                       selfPlay, petting, excited, fetch,
                                                       grooming, treats,  hungry,  sleep};
    return cases;
}

// Compares titles exactly, so an empty, unknown or differently cased title gives nothing.
std::optional<StudioAnimation> StudioAnimation::fromRawValue(const QString& title) {
    for (StudioAnimation animation : allCases()) {
        if (animation.rawValue() == title) {
            return animation;
        }
    }
    return std::nullopt;
}

QString StudioAnimation::rawValue() const {
    switch (m_case) {
    case water:
        return QStringLiteral("Give a drink");
    case bubbles:
        return QStringLiteral("Bubbles");
    case roll:
        return QStringLiteral("Roll over");
    case idle:
        return QStringLiteral("Sitting idle");
    case selfPlay:
        return QStringLiteral("Self-play");
    case petting:
        return QStringLiteral("Petting");
    case excited:
        return QStringLiteral("Excited jumps");
    case fetch:
        return QStringLiteral("Play with ball");
    case grooming:
        return QStringLiteral("Grooming");
    case treats:
        return QStringLiteral("Treats");
    case hungry:
        return QStringLiteral("Hungry");
    case sleep:
        return QStringLiteral("Sleep");
    }
    // Reached only when m_case holds a value outside the enum, which gives an empty title.
    return {};
}

double StudioAnimation::duration() const {
    switch (m_case) {
    case idle:
    case sleep:
        return 5;
    case selfPlay:
        return 7;
    default:
        return 8;
    }
}

QString StudioAnimation::detail() const {
    switch (m_case) {
    case idle:
        return QCoreApplication::translate(
            "StudioAnimation", "Gentle blinking and tail wagging, on a continuous loop.");
    case sleep:
        return QCoreApplication::translate(
            "StudioAnimation", "Settles down to sleep, then stays in the sleeping pose.");
    default:
        return QCoreApplication::translate("StudioAnimation",
                                           "Plays once, then returns to the sitting animation.");
    }
}

QString StudioAnimation::caption() const {
    // Only idle is captioned "Looping"; sleep, though it stays asleep, is captioned "Plays once".
    const QString ending = m_case == idle
                               ? QCoreApplication::translate("StudioAnimation", "Looping")
                               : QCoreApplication::translate("StudioAnimation", "Plays once");
    // The duration is cut to whole seconds, e.g. self-play gives "7 seconds · Plays once" and idle
    // "5 seconds · Looping".
    return QCoreApplication::translate("StudioAnimation", "%1 seconds · %2")
        .arg(static_cast<int>(duration()))
        .arg(ending);
}

StudioAnimation::RigFlags StudioAnimation::rigFlags(double elapsed) const {
    RigFlags flags;
    // Set before the time check, so sleep still reports sleeping after its 5 seconds while every
    // other flag clears.
    flags.sleeping = m_case == sleep;
    // Written as a negated "less than", so a NaN elapsed also counts as finished; e.g. water gives
    // its flag at 7.9 and nothing at 8.0.
    if (!(elapsed < duration())) {
        return flags;
    }
    switch (m_case) {
    case water:
        flags.water = true;
        break;
    case bubbles:
        flags.bubbles = true;
        break;
    case roll:
        flags.roll = true;
        break;
    case selfPlay:
        // Self-play drives the rig's look clip.
        flags.look = true;
        break;
    case petting:
        flags.petting = true;
        break;
    case excited:
        flags.excited = true;
        break;
    case fetch:
        flags.fetching = true;
        break;
    case grooming:
        flags.grooming = true;
        break;
    case treats:
        flags.treats = true;
        break;
    case hungry:
        flags.hungry = true;
        break;
    // Idle sets no clip flag, and sleep only the sleeping flag set above.
    case idle:
    case sleep:
        break;
    }
    return flags;
}
