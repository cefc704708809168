/*
 * Builds the kitten's clip scripts. Each ClipScript names a square movie, its frame count, origin
 * and scale, a per-frame pose function, and optionally a painter for props. seated() is the base
 * pose that every clip starts from, and idle() animates it with sine terms over a 119-frame loop.
 * scripts() keys a PoseTrack for each action in actions() and wraps it with actionPose, so the
 * action eases in from an idle frame and, where a re-phase frame is set, rejoins the loop. The
 * prop lambdas draw yarn, a treat, a bowl or a hand, either behind the kitten or in front of it,
 * depending on the front flag.
 */
#include "KittenClips.h"

#include "Motion.h"
#include "PoseTrack.h"
#include "PropPainter.h"
#include "Puppet.h"

#include <QPainter>

using namespace motion;

namespace {

using Ease = PoseTrack::Ease;

using Props = std::function<void(QPainter&, int, const Puppet&, const Pose&, bool)>;

// A low crouch built as a modified copy of seated(). Yarn, self-play, tail chase, yawn and sleep
// key it directly or use it as their base, and it turns the kitten side-on (side = 1) with its
// head toward the viewer's side.
Pose crouch() {
    return with(KittenClips::seated(), [](Pose& p) {
        p.hipY = 52;
        p.bodyAng = 34;
        p.neckAng = 40;
        p.neckLen = 64;
        p.fLx = 30;
        p.fRx = 64;
        p.hLx = -50;
        p.hRx = -20;
        p.side = 1;
        p.earL = -10;
        p.earR = -10;
        p.headTurn = 0.8;
        p.lookX = 0.6;
    });
}

// The curled lying pose that down and asleep in the sleep clip start from. It lowers and lengthens
// the body, tips it to 84 degrees, sets lieDown and wraps the tail (tailCurl 1).
Pose lying() {
    Pose p = KittenClips::seated();
    p.hipX = -40;
    p.hipY = 44;
    p.hipR = 50;
    p.bodyAng = 84;
    p.bodyLen = 70;
    p.chestR = 42;
    p.neckAng = 60;
    p.neckLen = 54;
    p.headTilt = 10;
    p.headTurn = 0.4;
    p.lieDown = 1;
    p.fLx = 56;
    p.fRx = 84;
    p.hLx = -16;
    p.hRx = 8;
    p.tailAng = 124;
    p.tailCurl = 1;
    p.side = 1;
    p.tongue = 0;
    return p;
}

// Frames of an action: frame 0 is the idle frame the action starts from, the script
// eases in over the first frames and, from the re-phase frame on, the frames are the
// idle loop's frames one for one.
std::function<Pose(int)> actionPose(const KittenClips::Action& a, std::function<Pose(int)> script) {
    return [a, script](int f) {
        Pose p = script(f);
        // For the first 12 frames the script's pose is blended from the idle frame entryIdle + f
        // with weight smooth(f / 12). Frame 0 therefore starts from idle frame entryIdle, and for
        // example frame 6 uses smooth(0.5). From frame 12 on, the script alone sets the pose.
        const int in = 12;
        if (f < in) {
            p = Pose::mix(KittenClips::idle(a.entryIdle + f), p, smooth(double(f) / in));
        }
        // Sleep has rephaseFrame -1, so it never hands back to the loop and ends on its own pose.
        // Every other action passes exitToLoop its re-phase frame, the idle frame due there, 18,
        // and the loop length.
        if (a.rephaseFrame >= 0) {
            p = ClipScript::exitToLoop(p, f, a.rephaseFrame, a.idleAtRephase, 18,
                                       KittenClips::kIdleLoop, KittenClips::idle);
        }
        return p;
    };
}

// The water bowl's place and scale in the picture, used only by the water clip's prop painter.
const QPointF kBowl(84, 30);
constexpr double kBowlScale = 0.72;

} // namespace

const std::vector<KittenClips::Action>& KittenClips::actions() {
    // Fields in order: kind, movie, flow folder, frame count, re-phase frame, idle frame at
    // re-phase, entry idle frame. scripts() reads this list by position (A[0] to A[8]), so the
    // order must match kind. For example, scratch has 192 frames and rejoins the loop at frame 180
    // on idle frame 74, leaving 12 frames on the loop.
    static const std::vector<Action> list = {
        {0, "kitten-scratch", "KittenEntry", 192, 180, 74, 60},
        {1, "kitten-yarn", "KittenYarnEntry", 192, 180, 10, 60},
        {2, "kitten-self-play", "KittenSelfPlayEntry", 192, 180, 12, 60},
        {3, "kitten-treat", "KittenTreatEntry", 190, 178, 12, 60},
        {4, "kitten-tail-chase", "KittenTailEntry", 185, 173, 99, 65},
        {5, "kitten-water", "KittenWaterEntry", 202, 178, 113, 60},
        {6, "kitten-yawn", "KittenYawnEntry", 192, 180, 12, 60},
        {7, "kitten-chin", "KittenChinEntry", 192, 180, 12, 60},
        {8, "kitten-sleep", "KittenSleepEntry", 192, -1, 0, 60},
    };
    return list;
}

// All fields not set here keep Pose's defaults. tongue is set to 0 so the kitten's mouth is closed
// at rest.
Pose KittenClips::seated() {
    Pose p;
    p.hipY = 66;
    p.hipR = 62;
    p.chestR = 48;
    p.bodyLen = 62;
    p.neckLen = 80;
    p.neckAng = 4;
    p.headTurn = 0.3;
    p.fLx = -26;
    p.fRx = 26;
    p.hLx = -58;
    p.hRx = 58;
    p.tailAng = 70;
    p.tailCurl = 0.9;
    p.tongue = 0;
    return p;
}

// ph runs from 0 to 1 over kIdleLoop frames. Every term below completes a whole number of cycles
// per loop (one, two or three), so f = 119 gives the same sine values as f = 0 and the loop joins
// without a jump.
Pose KittenClips::idle(double f) {
    Pose p = seated();
    double ph = f / double(kIdleLoop);
    // Two breaths per loop. The hip bob and tail swing use the same phase so they move with the
    // breath, while the neck lags it by 0.6 radians.
    p.breath = std::sin(2 * kPi * 2 * ph);
    p.hipY += 0.7 * std::sin(2 * kPi * 2 * ph);
    p.neckLen += 1.2 * std::sin(2 * kPi * 2 * ph - 0.6);
    p.tailAng = 70 + 10 * std::sin(2 * kPi * 2 * ph);
    p.tailCurl = 0.9 + 0.25 * std::sin(2 * kPi * 3 * ph + 0.5);
    p.headTilt = 5 * std::sin(2 * kPi * ph);
    p.headTurn = 0.3 + 0.08 * std::sin(2 * kPi * ph + 0.4);
    p.lookX = 0.3 * std::sin(2 * kPi * ph + 0.4);
    // An ear flick and a slow blink.
    p.earR = 10 * window(f, 20, 24, 28, 34);
    // The ear flick and blink depend on f itself, not on ph, so they happen at fixed frames of the
    // loop: the flick within frames 20 to 34, the blink at 88.
    p.eyeOpen = blink(f, 88, 4);
    return p;
}

// Returns the idle clip first, then one clip for each action in list order. Each entry's file is
// "PuppyVideo/<name>.mov", the same path the manifest builds from actions().
std::vector<ClipScript> KittenClips::scripts(double scale) {
    std::vector<ClipScript> out;
    auto make = [&](const QString& file, int frames, std::function<Pose(int)> pose,
                    Props props = nullptr) {
        ClipScript c;
        c.file = "PuppyVideo/" + file + ".mov";
        c.frames = frames;
        c.size = QSize(kSize, kSize);
        // The root sits at the horizontal centre, groundPixels() above the bottom edge: 42.51 /
        // 255.72 × 512 ≈ 85.1 pixels, so y ≈ 426.9.
        c.origin = QPointF(kSize / 2.0, kSize - groundPixels());
        c.scale = scale;
        c.kitten = true;
        c.pose = std::move(pose);
        c.props = std::move(props);
        out.push_back(c);
    };
    // An action's movie: its script eased in from and out into the idle loop.
    auto makeAction = [&](const Action& a, std::function<Pose(int)> script, Props props = nullptr) {
        // The movie name and frame count come from the table, so a clip's length changes only
        // there.
        make(a.movie, a.frames, actionPose(a, std::move(script)), std::move(props));
    };

    // 120 frames of the 119-frame loop: frame 119 has ph = 1 and repeats frame 0's sine terms.
    make("kitten-idle", 120, [](int f) { return idle(f); });

    // sit is a copy, so with() below changes only the new poses built from it.
    const auto& A = actions();
    Pose sit = seated();

    // Scratch: scratches behind an ear with a hind paw.
    {
        PoseTrack t;
        Pose scratch = with(sit, [](Pose& p) {
            p.hipY = 58;
            p.bodyAng = -12;
            p.neckAng = 18;
            p.headTilt = 26;
            p.headTurn = 0.6;
            p.hRx = 104;
            p.hRy = 136;
            p.eyeOpen = 0;
            p.happyEyes = 1;
            p.earR = -14;
            p.fRx = 16;
        });
        // Eases into the scratch pose by frame 26, holds it until 150, and is back to sitting at
        // 168, twelve frames before the re-phase at 180.
        t.key(0, sit).key(26, scratch).key(150, scratch).key(168, sit);
        makeAction(A[0], [t](int f) {
            Pose p = t.at(f);
            // The paw, leg and head jitter are weighted by a window matching the 26–150 hold, so
            // they fade in and out instead of starting abruptly.
            double w = window(f, 26, 30, 146, 150);
            p.hRy += 14 * wave(f, 4) * w;
            p.hRx += 6 * wave(f, 4, 0.25) * w;
            p.headTilt += 3 * wave(f, 4) * w;
            return p;
        });
    }

    // Yarn: bats a ball of yarn back and forth and sends it rolling away.
    {
        PoseTrack t;
        Pose watch = with(sit, [](Pose& p) {
            p.headTurn = 0.9;
            p.lookX = 1;
            p.lookY = -0.5;
            p.earL = 10;
            p.earR = 10;
        });
        Pose batR = with(crouch(), [](Pose& p) {
            p.fRx = 96;
            p.fRy = 36;
        });
        Pose batL = with(crouch(), [](Pose& p) {
            p.fLx = 80;
            p.fLy = 40;
            p.fRx = 58;
        });
        // Three bats alternate right, left, right on Ease::Out keys at 44, 68 and 90, each
        // followed by a return to the crouch. The final key at 112 swings the paw and moves the
        // kitten 24 units forward.
        t.key(0, sit).key(22, watch).key(36, crouch()).key(44, batR, Ease::Out).key(54, crouch());
        t.key(68, batL, Ease::Out).key(78, crouch()).key(90, batR, Ease::Out).key(100, crouch());
        t.key(112,
              with(batR,
                   [](Pose& p) {
                       p.fLx = 90;
                       p.fLy = 30;
                       p.x = 24;
                   }),
              Ease::Out);
        t.key(126, watch).key(150, watch).key(164, sit);
        // The yarn rolls in from inside the picture, is batted about, and the last bat sends
        // it rolling back behind the kitten, where it stays hidden.
        auto ball = [](int f) -> QPointF {
            // Before frame 40 the ball rolls from x 170 to 118, eased over frames 2 to 40, and it
            // reaches exactly 118 at f = 40, where the hits take over.
            if (f < 40) {
                return {lerp(170, 118, smooth((f - 2) / 38.0)), 26};
            }
            double x = 118;
            auto hit = [&](int at, double dx) {
                if (f >= at) {
                    x += dx * smooth((f - at) / 12.0);
                }
            };
            // The hits line up with the bat keys: x goes 118 → 148 → 108 → 138, each shift eased
            // over 12 frames from its hit frame.
            hit(44, 30);
            hit(68, -40);
            hit(90, 30);
            // Rolling back, the ball moves away from the viewer: a little higher up.
            const double away = f >= 112 ? smooth((f - 112) / 24.0) : 0.0;
            // Over frames 112 to 136 the ball moves 150 to the left and 14 up. After the three
            // hits that leaves it at x = −12, y = 40.
            x += -150 * away;
            // During the first bat (frames 44 to 54) the ball hops up to 18 pixels, peaking at
            // frame 49.
            return {x, 26 + 14 * away +
                           (f >= 44 && f < 54 ? 18 * std::sin((f - 44) / 10.0 * kPi) : 0.0)};
        };
        makeAction(
            A[1],
            [t](int f) {
                Pose p = t.at(f);
                p.tailAng += 14 * wave(f, 12);
                return p;
            },
            [ball](QPainter& p, int f, const Puppet&, const Pose&, bool front) {
                // Until frame 112 the yarn is drawn in the front pass, and from then on in the
                // behind pass. It is not drawn before frame 2 or from frame 150 on, and fades in
                // over frames 2 to 8.
                const bool behind = f >= 112;
                if (front == behind || f < 2 || f >= 150) {
                    return;
                }
                QPointF c = ball(f);
                // The loose end winds up as the ball rolls away behind the kitten.
                const double loose = 1 - ramp(f, 112, 122);
                p.save();
                p.setOpacity(ramp(f, 2, 8));
                // The fourth argument follows −2.4 × x, so it changes as the ball rolls. The loose
                // end starts at (50, −22) from the centre and shrinks to the centre by frame 122.
                PropPainter::yarn(p, c, 24, -c.x() * 2.4, c + QPointF(50, -22) * loose);
                p.restore();
            });
    }

    // Self-play: wiggles, pounces on nothing, rolls onto its back batting the air.
    {
        PoseTrack t;
        Pose pounce = with(crouch(), [](Pose& p) {
            p.x = 34;
            p.y = 46;
            p.bodyAng = 50;
            p.fLx = 60;
            p.fRx = 90;
            p.fLy = 30;
            p.fRy = 30;
            p.hLy = 10;
            p.hRy = 10;
            p.mouthOpen = 0.6;
        });
        // Pounce and roll stay clear of the picture's right edge, whiskers included.
        Pose land = with(crouch(), [](Pose& p) { p.x = 44; });
        Pose back = with(KittenClips::seated(), [](Pose& p) {
            p.x = 30;
            p.hipY = 76;
            p.bodyAng = -6;
            p.fLx = -10;
            p.fLy = 96;
            p.fRx = 40;
            p.fRy = 86;
            p.lookY = 1;
            p.lookX = 0.2;
            p.neckAng = -6;
            p.headTilt = -8;
            p.mouthOpen = 0.4;
            p.earL = 10;
            p.earR = 10;
        });
        // The pounce eases out and the landing eases in, so the leap slows at the top and speeds
        // into the ground. The kitten then lies on its back from 92 to 132.
        t.key(0, sit).key(20, crouch()).key(52, crouch()).key(64, pounce, Ease::Out);
        t.key(74, land, Ease::In).key(92, back).key(132, back).key(150, land).key(166, sit);
        makeAction(A[2], [t](int f) {
            Pose p = t.at(f);
            double w = window(f, 22, 28, 48, 54);
            // A 6-frame hip wiggle and tail lash, only during the crouch before the pounce (frames
            // 22 to 54).
            p.hipX += 6 * wave(f, 6) * w;
            p.tailAng += 20 * wave(f, 6) * w;
            double b = window(f, 92, 98, 126, 132);
            // The two front paws are half a wave apart, so they bat in turn while the kitten is on
            // its back.
            p.fLy += 14 * wave(f, 8) * b;
            p.fRy += 14 * wave(f, 8, 0.5) * b;
            return p;
        });
    }

    // Treat: a fish treat lands in front; eats it and licks its lips.
    {
        PoseTrack t;
        Pose look = with(sit, [](Pose& p) {
            p.lookX = 0.5;
            p.lookY = -1;
            p.headTilt = 12;
            p.headTurn = 0.6;
        });
        Pose eat = with(sit, [](Pose& p) {
            p.hipY = 58;
            p.bodyAng = 30;
            p.neckAng = 120;
            p.neckLen = 58;
            p.headTilt = 34;
            p.headTurn = 0.5;
            p.eyeOpen = 0;
            p.happyEyes = 1;
        });
        // The kitten looks up at the falling treat at 20, is bent over it by 44, and is sitting
        // again at 140, when the lip licks begin (140 to 162).
        t.key(0, sit).key(20, look).key(44, eat).key(120, eat).key(140, sit);
        makeAction(
            A[3],
            [t](int f) {
                Pose p = t.at(f);
                double w = window(f, 44, 50, 116, 122);
                // The chewing mouth swings between 0 and 0.5 (0.5 + 0.5 × wave) rather than going
                // negative.
                p.mouthOpen += 0.5 * (0.5 + 0.5 * wave(f, 8)) * w;
                p.headTilt += 3 * wave(f, 8) * w;
                p.tongue += 0.8 * window(f, 140, 144, 156, 162) * (0.5 + 0.5 * wave(f, 6));
                return p;
            },
            [](QPainter& p, int f, const Puppet&, const Pose&, bool front) {
                if (!front || f < 4 || f >= 110) {
                    return;
                }
                // The treat appears inside the picture and drops in front of the paws.
                double y = f < 18 ? lerp(360, 14, std::pow((f - 4) / 14.0, 2)) : 14;
                // The treat falls as a square of time, so it speeds up: at f = 11, y = 360 − 0.25
                // × 346 ≈ 273.5, and it rests at 14 from frame 18. It shrinks from size 56 at
                // frame 56 to 0 at 108 and is drawn only while larger than 2, that is, up to frame
                // 106.
                double size = 56 * (1 - clamp01((f - 56) / 52.0));
                if (size > 2) {
                    p.save();
                    p.setOpacity(ramp(f, 4, 7));
                    PropPainter::fishTreat(p, QPointF(78, y), size, 0);
                    p.restore();
                }
            });
    }

    // Tail chase: spins round after its own tail.
    {
        PoseTrack t;
        auto chase = [](double face, double x) {
            return with(crouch(), [face, x](Pose& p) {
                p.facing = face;
                p.x = x;
                p.headTurn = -1;
                p.lookX = -1;
                p.neckAng = 10;
                p.tailAng = 16;
                p.tailCurl = -0.6;
                p.mouthOpen = 0.4;
            });
        };
        // Round and round on the spot: the middle of the body circles close to the root.
        const double centre = 0.7 * Puppet::bodyCentre(chase(1, 0));
        // Shifting the root by −face × centre keeps the body's middle near the root as the facing
        // flips. centre is 0.7 of the crouched body centre measured facing right.
        t.key(0, sit).key(18, chase(1, -centre));
        double face = 1;
        // Six linear keys, 20 frames apart from 30 to 130, flip the facing each time: −1, 1, −1,
        // 1, −1, 1. With linear easing every half turn takes the same time.
        for (int k = 0; k < 6; ++k) {
            face = -face;
            t.key(30 + k * 20, chase(face, -face * centre), Ease::Linear);
        }
        t.key(150, with(sit, [](Pose& p) {
                  p.eyeOpen = 0.6;
                  p.headTilt = 10;
              }));
        makeAction(A[4], [t](int f) {
            Pose p = t.at(f);
            // The hop uses |wave|, so the kitten only rises. away is 1 on frames 31–49, 70–89 and
            // 110–129, the half turns that start from a left-facing key.
            double w = window(f, 18, 24, 140, 150);
            p.tailAng += 24 * wave(f, 10) * w;
            p.y += 8 * std::abs(wave(f, 10)) * w;
            // Every other half turn passes behind the kitten, so it spins one way.
            p.away = (f > 30 && f < 130 && (f - 30) / 20 % 2 == 0) ? 1 : 0;
            return p;
        });
    }

    // Water: laps from a bowl beside its paws.
    {
        PoseTrack t;
        Pose drink = with(sit, [](Pose& p) {
            p.hipY = 58;
            p.bodyAng = 30;
            p.neckAng = 118;
            p.neckLen = 58;
            p.headTilt = 34;
            p.headTurn = 0.5;
            p.eyeOpen = 0.4;
            p.lookY = -1;
            p.tongue = 0.6;
            p.mouthOpen = 0.3;
        });
        t.key(0, sit).key(24, sit).key(46, drink).key(132, drink).key(152, sit);
        makeAction(
            A[5],
            [t](int f) {
                Pose p = t.at(f);
                double w = window(f, 46, 52, 128, 134);
                p.tongue += 0.6 * wave(f, 6) * w;
                p.headTilt += 2 * wave(f, 6, 0.3) * w;
                return p;
            },
            [](QPainter& p, int f, const Puppet&, const Pose&, bool front) {
                // The bowl fades in over frames 4 to 18 and out over 146 to 160. The value after
                // true falls from 1 to 0.5 between frames 50 and 130 while the kitten laps, and f
                // / 24 is passed last.
                PropPainter::fadingBowl(p, front, window(f, 4, 18, 146, 160), kBowl, kBowlScale,
                                        true, 1 - 0.5 * ramp(f, 50, 130), f / 24.0);
            });
    }

    // Yawn: a big yawn with eyes shut, then a stretch.
    {
        PoseTrack t;
        Pose yawn = with(sit, [](Pose& p) {
            p.neckAng = -6;
            p.headTilt = -14;
            p.eyeOpen = 0;
            p.mouthOpen = 2;
            p.tongue = 0.5;
            p.earL = -18;
            p.earR = -18;
        });
        Pose stretch = with(crouch(), [](Pose& p) {
            p.fLx = 80;
            p.fRx = 110;
            p.hipY = 70;
            p.bodyAng = 60;
            p.neckAng = 70;
            p.eyeOpen = 0;
            p.headTurn = 0.6;
            p.lookX = 0;
        });
        // The yawn is held from 30 to 70. The key at 90 sits with half-open eyes before the
        // stretch, which runs from 112 to 136.
        t.key(0, sit).key(30, yawn).key(70, yawn).key(90,
                                                      with(sit, [](Pose& p) { p.eyeOpen = 0.4; }));
        t.key(112, stretch).key(136, stretch).key(160, sit);
        makeAction(A[6], [t](int f) { return t.at(f); });
    }

    // Chin: a hand scratches under the chin; eyes closed, leaning into it.
    {
        PoseTrack t;
        Pose bliss = with(sit, [](Pose& p) {
            p.neckAng = 14;
            p.headTilt = -16;
            p.eyeOpen = 0;
            p.happyEyes = 1;
            p.earL = -8;
            p.earR = -8;
            p.tailAng = 50;
        });
        t.key(0, sit).key(24, sit).key(44, bliss).key(146, bliss).key(164, sit);
        makeAction(
            A[7],
            [t](int f) {
                Pose p = t.at(f);
                double w = window(f, 40, 48, 140, 150);
                p.headTilt += 4 * wave(f, 10) * w;
                p.x += 5 * w;
                return p;
            },
            [](QPainter& p, int f, const Puppet& pup, const Pose& pose, bool front) {
                if (!front) {
                    return;
                }
                // The hand's presence grows over frames 10 to 36 and shrinks over 150 to 168.
                // Outside that range nothing is drawn.
                double in = window(f, 10, 36, 150, 168);
                if (in <= 0) {
                    return;
                }
                double rub = wave(f, 10) * window(f, 36, 44, 146, 152);
                // The tip is placed relative to the mouth of the current pose, so it follows the
                // head's tilt and the 5-unit lean.
                QPointF tip = pup.mouthPoint(pose) + QPointF(16 + 6 * rub, -30 + 4 * rub);
                // The hand fades in a little away from the chin and reaches in.
                tip += QPointF(0.6, -0.8) * ((1 - in) * 70);
                // (0.6, −0.8) has length 1, so when in = 0 the hand starts 70 units from its
                // rubbing spot and slides in as in rises.
                p.save();
                // The hand is fully opaque once in reaches 0.5, halfway through its approach.
                p.setOpacity(ramp(in, 0, 0.5));
                PropPainter::hand(p, tip, -143, 92, 0.5 + 0.3 * rub);
                p.restore();
            });
    }

    // Sleep: lies down, curls up and falls asleep; frame 191 is held.
    {
        PoseTrack t;
        Pose down = with(lying(), [](Pose& p) {
            p.neckAng = 36;
            p.neckLen = 66;
            p.eyeOpen = 0.5;
        });
        Pose asleep = with(lying(), [](Pose& p) {
            p.neckAng = 80;
            p.neckLen = 46;
            p.headTilt = 22;
            p.eyeOpen = 0;
            p.earL = -6;
            p.earR = -6;
        });
        t.key(0, sit).key(30, with(sit, [](Pose& p) { p.eyeOpen = 0.5; }));
        // The kitten crouches at 56, lies down by 90 and is asleep from 130. The key at 191 holds
        // that pose to the end, since sleep never rejoins the loop.
        t.key(56, crouch()).key(90, down).key(130, asleep).key(191, asleep);
        makeAction(A[8], [t](int f) {
            Pose p = t.at(f);
            // The 28-frame breathing fades out over frames 176 to 186, so frames 186 to 191 are
            // exactly the held asleep pose.
            if (f >= 130 && f < 186) {
                p.breath = 0.6 * wave(f - 130, 28) * (1 - ramp(f, 176, 186));
            }
            return p;
        });
    }
    return out;
}
