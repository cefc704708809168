#pragma once

#include "tools/CheckGroup.h"
#include "tools/SceneTrace.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

// The desktop scene's self-test suite (seven lines) and the desktop play
// position check. Observe, judge and run, as the other checks.
class SceneSuiteChecks {
public:
    SceneSuiteChecks() = delete;

    using Trace = std::vector<SceneSnapshot>;

    static const QString pettingLine;
    static const QString bubblesLine;
    static const QString repeatedPettingLine;
    static const QString treatsLine;
    static const QString bedAndToysLine;
    static const QString breedsLine;
    static const QString ballLine;
    static const QString desktopPlayLine;

    // 1. Petting while the automatic countdown runs (scene A) and on a fresh
    // scene (scene B).
    struct PettingObservations {
        Trace a;
        Trace b;
    };
    static PettingObservations observePetting();
    static void judgePetting(const PettingObservations& seen, CheckGroup& group);
    // 2. Bubbles in a preview.
    static Trace observeBubbles();
    static void judgeBubbles(const Trace& trace, CheckGroup& group);
    // 3. Repeated petting in a small preview.
    static Trace observeRepeatedPetting();
    static void judgeRepeatedPetting(const Trace& trace, CheckGroup& group);
    // 4. Treats in a small preview.
    static Trace observeTreats();
    static void judgeTreats(const Trace& trace, CheckGroup& group);

    // 5 and 6. The ball on its own, then ball play with a dog and a cat.
    struct BallObservations {
        std::vector<QPointF> flight; // the free ball's positions, 600 steps
        QRectF bounds;
        bool landed = false;
        QPointF restVelocity;
        double cappedSpeed = 0;     // a long drag's throw
        double sceneThrowSpeed = 0; // the scene's throw's speed
        double sceneDrag = 0;       // its drag's length
        bool aiming = false;        // after the press on the ball
        bool aimShown = false;      // after the drag
        Trace dog;                  // from the throw to the meal's end
        double homeX = 0;
        double dogDropX = 0; // where the fetched ball was dropped
        bool dogBallLanded = false;
        Trace cat;
        double catBallY = 0;
        bool catBallLanded = false;
    };
    static BallObservations observeBall();
    static void judgeBall(const BallObservations& seen, CheckGroup& group);

    // 7. Every breed's rig posed sitting, then walking.
    struct RigPose {
        bool drawnShown = false;
        bool clipShown = false; // the puppy's or the kitten's clip rig
        int clipFrame = -1;     // the idle frame its clip rig shows
        double torsoXScale = 0;
        double torsoYScale = 0;
        double headY = 0;
        double tail = 0;
        double leftEye = 0;
        double rightEye = 0;
        QPointF leftPaw;  // (rotation, y)
        QPointF rightPaw; // (rotation, y)
        QPointF pupil;
    };
    struct BreedPoses {
        QString breed;
        QString species;
        bool kitten = false;
        bool puppy = false;
        RigPose sitting;
        RigPose walking;
        RigPose walkingAfterAll; // read again once every rig was posed
    };
    static std::vector<BreedPoses> observeBreeds();
    static void judgeBreeds(const std::vector<BreedPoses>& seen, CheckGroup& group);

    // 8. A nap on the bed, then each toy.
    struct ToyObservation {
        QString id;
        bool shown = false;
        QString shape; // "circle 11", "ellipse 34x12", ...
        QString fill;  // #rrggbb
        bool removed = false;
    };
    struct BedObservations {
        bool asleep = false;
        QString bedPicture; // the bed sprite's texture identity
        QSizeF bedSize;
        QSizeF expectedBedSize;
        QString label;
        QString sleepClip; // the puppy rig's picture source while asleep
        bool sleepBlended = false;
        bool awake = false;
        bool bedGone = false;
        std::vector<ToyObservation> toys;
    };
    static BedObservations observeBedAndToys();
    static void judgeBedAndToys(const BedObservations& seen, CheckGroup& group);

    // The desktop play check: the play frame on two made-up screens at both
    // edges, the pet's screen position through play and back.
    struct PlayCase {
        QRectF visible;
        QRectF panel;
        QRectF play;        // the shell's play frame
        double rigX = 0;    // in the play frame
        double placedX = 0; // the rig's x once placed there
        double placedY = 0;
        double afterFetchX = 0;
        bool fetched = false;
        double restingX = 0; // back in the resting panel
        double restingY = 0;
    };
    static std::vector<PlayCase> observeDesktopPlay();
    static void judgeDesktopPlay(const std::vector<PlayCase>& seen, CheckGroup& group);
};

// The self-test's scene steps.
bool runLivingPetSceneChecks();
bool runDesktopPlayPositionCheck();
