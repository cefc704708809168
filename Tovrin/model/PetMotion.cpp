/*
 * Maps each PetMotion value to its status text through one table indexed by the enum's numeric
 * value. The same table gives the reverse lookup, the list of all cases and the hash, so adding a
 * motion needs a new enum entry and its text at the same position.
 */
#include "model/PetMotion.h"

#include <QHash>

#include <array>

namespace {
// Order must match the enum declaration exactly: rawValue indexes the table by enum value, and the
// size of 27 must equal the number of enumerators.
const std::array<const char*, 27> texts = {
    "Enjoying chin scratches",
    "Yawning and stretching",
    "Drinking water",
    "Chasing my tail",
    "Enjoying a treat",
    "Playing by myself",
    "Playing with yarn",
    "Scratching",
    "Sniffing around",
    "Playing with bubbles",
    "Rolling over",
    "Feeling hungry",
    "Enjoying treats",
    "Grooming",
    "Fetching the ball",
    "Fetching the tennis ball",
    "Napping",
    "Relaxing",
    "Looking around",
    "Exploring",
    "Feeling loved",
    "Excited to see you",
    "Eating",
    "Drinking",
    "Chasing the ball",
    "Bringing it back",
    "Playing with the ball",
};
} // namespace

QString PetMotion::rawValue() const {
    return QString::fromLatin1(texts[static_cast<size_t>(value_)]);
}

std::optional<PetMotion> PetMotion::fromRawValue(const QString& text) {
    // A linear scan that takes the first equal entry. Texts that differ only in case or spacing
    // give nullopt.
    for (size_t i = 0; i < texts.size(); ++i) {
        if (text == QLatin1String(texts[i])) {
            return PetMotion(static_cast<Value>(i));
        }
    }
    return std::nullopt;
}

const QList<PetMotion>& PetMotion::allCases() {
    // Built once on first use and shared afterwards.
    static const QList<PetMotion> cases = [] {
        QList<PetMotion> list;
        for (size_t i = 0; i < texts.size(); ++i) {
            list.append(PetMotion(static_cast<Value>(i)));
        }
        return list;
    }();
    return cases;
}

size_t qHash(PetMotion motion, size_t seed) {
    // Hashes the status text, so two equal motions always hash the same.
    return qHash(motion.rawValue(), seed);
}
