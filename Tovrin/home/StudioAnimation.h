#pragma once

#include <QString>

#include <array>
#include <optional>

// One of the twelve moments of the golden puppy that the Puppy studio page
// plays. Its raw value is its title.
class StudioAnimation {
public:
    enum Case {
        water,
        bubbles,
        roll,
        idle,
        selfPlay,
        petting,
        excited,
        fetch,
        grooming,
        treats,
        hungry,
        sleep,
    };

    constexpr StudioAnimation(Case value) : m_case(value) {}
    constexpr Case value() const { return m_case; }
    constexpr bool operator==(const StudioAnimation&) const = default;

    // Every moment, in the order the picker lists them.
    static const std::array<StudioAnimation, 12>& allCases();
    // The moment whose title is exactly `title` (case and spelling count).
    static std::optional<StudioAnimation> fromRawValue(const QString& title);

    // The title, shown verbatim: "Give a drink", "Sitting idle", ...
    QString rawValue() const;
    // Seconds the moment plays: 5 for idle and sleep, 7 for self-play, else 8.
    double duration() const;
    // The line under the page title (a translated caption).
    QString detail() const;
    // "5 seconds · Looping", "8 seconds · Plays once" (a translated caption).
    QString caption() const;

    // The flags the puppy's clip rig receives at `elapsed` seconds: the
    // moment's own clip flag while the moment runs (elapsed below its
    // duration), none afterwards; sleep stays asleep whatever the time.
    struct RigFlags {
        bool petting = false;
        bool excited = false;
        bool look = false;
        bool sleeping = false;
        bool fetching = false;
        bool grooming = false;
        bool treats = false;
        bool hungry = false;
        bool roll = false;
        bool bubbles = false;
        bool water = false;
        bool operator==(const RigFlags&) const = default;
    };
    RigFlags rigFlags(double elapsed) const;

private:
    Case m_case;
};
