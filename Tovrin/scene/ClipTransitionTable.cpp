/*
 * Keeps one table of clip transitions, built the first time it is used from a fixed list of rows.
 * A name listed twice or a lookup of a missing name stops the program. Pet motions map to clip
 * names, and a mapped motion's duration comes from its table row.
 */
#include "scene/ClipTransitionTable.h"

#include <QtGlobal>

#include <utility>

namespace {

struct ClipRow {
    const char* name;
    CookieClipTransition transition;
};

// T is only a short name for building the rows below.
QHash<QString, CookieClipTransition> buildTable() {
    using T = CookieClipTransition;
    const ClipRow rows[] = {
        {"excited", T{5, 178, 66, 0.3, 0.35, false}},
        {"petting", T{12, 174, 49, 0.16, 0.35, true}},
        {"grooming", T{10, 180, 29, 0.3, 0.35, false}},
        {"treats", T{4, 176, 91, 0.3, 0.35, false}},
        {"water", T{16, 178, 55, 0.16, 0.35, true}},
        {"fetching", T{8, 186, 70, 0.16, 0.35, true}},
        {"fetch-alternate", T{5, 191, 69, 0.3, 0.35, false}},
        {"hungry", T{6, 170, 53, 0.3, 0.35, false}},
        {"roll", T{3, 184, 70, 0.3, 0.35, false}},
        {"bubbles", T{2, 191, 70, 0.3, 0.35, false}},
        {"sniff-walk", T{4, 191, 69, 0.3, 0.35, false}},
        {"look", T{5, 167, 7, 0.3, 0.35, false}},
        {"food", T{0, 240, 61, 0.4, 0.4, false}},
    };
    QHash<QString, CookieClipTransition> table;
    for (const ClipRow& row : rows) {
        const QString name = QString::fromLatin1(row.name);
        // A repeated name stops the program rather than letting a later row overwrite an earlier
        // one.
        if (table.contains(name)) {
            qFatal("Clip table: the clip \"%s\" is listed twice", row.name);
        }
        table.insert(name, row.transition);
    }
    return table;
}

} // namespace

const QHash<QString, CookieClipTransition>& clipTransitionTable() {
    // A function-local static, built once on first call; C++ guarantees that even with concurrent
    // first calls.
    static const QHash<QString, CookieClipTransition> table = buildTable();
    return table;
}

// The reference points into the static table and stays valid for the life of the program; an
// unknown name stops the program.
const CookieClipTransition& clipTransition(const QString& clipName) {
    const auto& table = clipTransitionTable();
    const auto it = table.constFind(clipName);
    if (it == table.constEnd()) {
        qFatal("Clip table: no clip named \"%s\"", qUtf8Printable(clipName));
    }
    return it.value();
}

// Motions without a clip give nullopt. No motion here maps to "food", so that row is reached only
// by its name.
std::optional<QString> clipNameForMotion(PetMotion motion) {
    switch (motion) {
    case PetMotion::sniffWalk:
        return QStringLiteral("sniff-walk");
    case PetMotion::bubbles:
        return QStringLiteral("bubbles");
    case PetMotion::roll:
        return QStringLiteral("roll");
    case PetMotion::hungry:
        return QStringLiteral("hungry");
    case PetMotion::treats:
        return QStringLiteral("treats");
    case PetMotion::grooming:
        return QStringLiteral("grooming");
    case PetMotion::ballVideo:
        return QStringLiteral("fetching");
    case PetMotion::ballVideoAlternate:
        return QStringLiteral("fetch-alternate");
    case PetMotion::look:
        return QStringLiteral("look");
    case PetMotion::love:
        return QStringLiteral("petting");
    case PetMotion::excited:
        return QStringLiteral("excited");
    case PetMotion::drink:
        return QStringLiteral("water");
    default:
        return std::nullopt;
    }
}

std::optional<double> clipDurationForMotion(PetMotion motion) {
    const std::optional<QString> name = clipNameForMotion(motion);
    if (!name) {
        return std::nullopt;
    }
    // Each name returned above is a row in the table, so this lookup never stops the program.
    return clipTransition(*name).totalDuration();
}
