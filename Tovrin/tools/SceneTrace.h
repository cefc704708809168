#pragma once

#include "model/PetMotion.h"
#include "tools/CheckGroup.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class LivingPetScene;

// What a desktop pet scene showed after one step or call of a check's drive:
// its motion and clock, the rig's place, the automatic deadlines and what the
// kitten's or the puppy's clip rig shows.
struct SceneSnapshot {
    QString event; // "step 12", "react Drinking water", ...
    int step = -1; // the step number, -1 for a call between steps
    double clock = 0;
    PetMotion motion = PetMotion::idle;
    double stateUntil = 0;
    QPointF rig;
    bool sleeping = false;
    bool pendingPetting = false;
    bool visit = false; // a care visit runs
    bool playMode = false;
    int sceneNodes = 0; // nodes in the scene's tree
    // The pet counts as busy (the deadlines stand still while it is idle).
    bool busy = false;
    double nextKittenYawn = 0;
    double nextKittenSelfPlay = 0;
    double nextKittenScratch = 0;
    double nextSniffWalk = 0;
    double nextGrooming = 0;
    double nextIdle = 0;
    bool nextAutomaticIsTailChase = true;
    bool bed = false;
    bool sleepLabel = false;
    // The kitten's clip rig (absent for other breeds).
    bool kitten = false;
    std::optional<double> kittenStart;
    long long kittenKind = 0;
    int kittenIdleFrame = -1; // the idle loop's frame on the sprite, or -1
    int kittenClipFrame = -1; // the frame of the current kind's movie, or -1
    int kittenFlowFrame = -1; // the entry flow picture of the current kind, or -1
    bool kittenBlend = false; // drawn through the entry shader
    // The puppy's clip rig.
    QString goldenClip;
    // The ball of ball play.
    bool ball = false;
    QPointF ballPosition;
    bool ballLanded = false;
    bool carry = false;
};

// Drives a scene as the scene checks do: step n is an update with the
// timestamp 100 + n / 60 (or the check's own), each followed by a snapshot.
class SceneTrace {
public:
    explicit SceneTrace(LivingPetScene& scene) : scene_(scene) {}

    // Step n at 100 + n / 60 s.
    void step(int n);
    // Steps from `first` to `last`, both included.
    void steps(int first, int last);
    // An update with any timestamp, recorded as step n.
    void update(int n, double timestamp);
    // Steps from `first` on while `goOn` holds before the step, at most
    // through `last`; returns the number of the next step.
    int search(int first, int last, const std::function<bool()>& goOn);
    // Runs a call on the scene and records it.
    void call(const QString& what, const std::function<void()>& action);
    void react(PetMotion motion);

    const std::vector<SceneSnapshot>& snapshots() const { return snapshots_; }
    SceneSnapshot capture(const QString& event, int step) const;

private:
    LivingPetScene& scene_;
    std::vector<SceneSnapshot> snapshots_;
};

// Readings of a trace that the judges share.
class TraceReading {
public:
    TraceReading() = delete;

    // Indices of the snapshots at which the motion became `motion`.
    static std::vector<std::size_t> entries(const std::vector<SceneSnapshot>& trace,
                                            PetMotion motion);
    // The clock time that steps after snapshot `from` up to snapshot `to`
    // spent busy (judged by the state before each step): what a paused
    // deadline must have been pushed by.
    static double busyTime(const std::vector<SceneSnapshot>& trace, std::size_t from,
                           std::size_t to);
    // The first snapshot after `from` whose motion is not `motion` (or the size).
    static std::size_t endOf(const std::vector<SceneSnapshot>& trace, std::size_t from,
                             PetMotion motion);
};

// Judgements of traces that several checks make.
class TraceJudge {
public:
    TraceJudge() = delete;

    using Trace = std::vector<SceneSnapshot>;
    static constexpr double timeTolerance = 1e-9;

    // The first snapshot at or after `from` with this event (or the size).
    static std::size_t find(const Trace& trace, const QString& event, std::size_t from = 0);
    // "<event> (clock <t> s)".
    static QString where(const SceneSnapshot& shot);
    // A paused deadline moved by exactly the busy time between two snapshots.
    static void pushed(const Trace& trace, CheckGroup& group, const QString& name,
                       double SceneSnapshot::*deadline, std::size_t from, std::size_t to);
    // The motion begun at `start` lasts `duration`, then gives way to idle
    // (the kitten back on its idle loop); returns the snapshot where it ended.
    static std::size_t end(const Trace& trace, CheckGroup& group, std::size_t start,
                           PetMotion motion, double duration);
    // No motion of `others` ever starts.
    static void never(const Trace& trace, CheckGroup& group,
                      std::initializer_list<PetMotion> others);
};
