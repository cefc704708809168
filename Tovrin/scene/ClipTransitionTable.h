#pragma once

#include "model/PetMotion.h"
#include "scene/CookieClipTransition.h"

#include <QHash>
#include <QString>

#include <optional>

// The golden puppy's thirteen action clips by name, built once on first use
// and never changed afterwards.
const QHash<QString, CookieClipTransition>& clipTransitionTable();

// The clip's row; a name missing from the table is a programming error and
// stops the program with a message naming the clip.
const CookieClipTransition& clipTransition(const QString& clipName);

// The clip a motion plays on the golden puppy, or nothing for a motion without one.
std::optional<QString> clipNameForMotion(PetMotion motion);

// Total duration of the clip the motion plays, or nothing for a motion without a clip.
std::optional<double> clipDurationForMotion(PetMotion motion);
