/*
 * Builds the list of puppy clip scripts, one per animation, each with a canvas setup, a pose for
 * every frame and an optional props painter. A clip's poses come from a PoseTrack keyed at chosen
 * frames with variations of the seated pose. The pose function samples the track, adds overlays
 * such as tail wags, breathing or licking that wave() and window() shape, and ends with exitToIdle
 * so that the clip's last frames join the idle loop as the clip transition table asks. The props
 * painter gets a front flag and draws each prop only on the pass that matches its layer, placing
 * held or caught props with the Puppet's point queries on the same pose. The fetch clips use the
 * same helpers to compute the ball's path from the puppy's mouth.
 */
#include "PuppyClips.h"

#include "Motion.h"
#include "PoseTrack.h"
#include "PropPainter.h"
#include "Puppet.h"

#include "scene/ClipTransitionTable.h"

#include <QPainter>

using namespace motion;

namespace {

using Ease = PoseTrack::Ease;

// The clip's exit: the last frames ease into the idle loop so that the clip's `last`
// frame is its `idle` frame of the clip table; later frames continue the loop.
Pose exitToIdle(const Pose& p, int f, const char* clip, int blend = 18) {
    // Looks up the clip's row in the transition table by name. 120 is the idle loop's length, the
    // same period idle() uses, and the blend is 18 frames unless a clip asks for another.
    const CookieClipTransition& row = clipTransition(QString::fromLatin1(clip));
    return ClipScript::exitToLoop(p, f, int(row.last), int(row.idle), blend, 120, PuppyClips::idle);
}

// Trotting steps while the root travels; amount 0..1.
void trot(Pose& p, double f, double amount, double period = 10) {
    if (amount <= 0) {
        return;
    }
    // Over the period, the positive half of s lifts the left front and right hind paws and the
    // negative half the other diagonal pair, so paws move in diagonal pairs. The root bobs on both
    // halves through |s|.
    double s = wave(f, period);
    p.fLy += amount * std::max(0.0, s) * 16;
    p.fRy += amount * std::max(0.0, -s) * 16;
    p.hLy += amount * std::max(0.0, -s) * 12;
    p.hRy += amount * std::max(0.0, s) * 12;
    p.y += amount * std::abs(s) * 7;
    // The forward lean is added on every moving frame, not with each step. Amount 1 tips the body
    // 14 degrees and raises the hip by 12 and the neck angle by 18; the sniff-walk's 0.6 gives
    // 8.4, 7.2 and 10.8.
    p.bodyAng += amount * 14;
    p.hipY += amount * 12;
    p.neckAng += amount * 18;
}

// Gathered low for a jump: squashed down rather than tipped forward, so the haunches
// stay on the ground line.
Pose crouch() {
    return with(PuppyClips::seated(), [](Pose& p) {
        p.hipY = 72;
        p.bodyAng = 14;
        p.neckAng = 22;
        p.fLx = -40;
        p.fRx = 44;
        p.squash = 0.9;
        p.earL = 8;
        p.earR = 8;
    });
}

// height sets the root's y. The front paws drawn up to 70 and the hind paws to 4 tuck the legs
// under, and eyeOpen 0 with happyEyes shows the happy lid arc.
Pose jump(double height) {
    return with(PuppyClips::seated(), [height](Pose& p) {
        p.y = height;
        p.hipY = 82;
        p.bodyAng = -4;
        p.fLx = -46;
        p.fLy = 70;
        p.fRx = 46;
        p.fRy = 70;
        p.hLy = 4;
        p.hRy = 4;
        p.hLx = -56;
        p.hRx = 56;
        p.squash = 1.05;
        p.mouthOpen = 0.9;
        p.tongue = 0.9;
        p.eyeOpen = 0;
        p.happyEyes = 1;
        p.earL = 40;
        p.earR = 40;
    });
}

// Side on (side 1), with the body tipped 40 degrees from upright, longer at 62, and the paws
// spread along the ground from -70 to 60.
Pose standing() {
    return with(PuppyClips::seated(), [](Pose& p) {
        p.hipY = 92;
        p.bodyAng = 40;
        p.bodyLen = 62;
        p.neckAng = 30;
        p.fLx = 10;
        p.fRx = 60;
        p.hLx = -70;
        p.hRx = -40;
        p.headTurn = 0.9;
        p.side = 1;
        p.tailAng = 40;
    });
}

// A neck angle of 100 degrees points the head down and forward from the standing body, and
// headTilt 24 turns the face towards the ground.
Pose sniffing() {
    return with(standing(), [](Pose& p) {
        p.bodyAng = 56;
        p.neckAng = 100;
        p.neckLen = 70;
        p.headTilt = 24;
        p.lookY = -0.6;
        p.tongue = 0;
    });
}

// Seated, leaning down with the head in the bowl beside the paws (drinking, eating); the
// neck reaches down rather than the body tipping, so the haunches stay on the ground.
Pose headInBowl() {
    return with(PuppyClips::seated(), [](Pose& p) {
        p.hipY = 72;
        p.bodyAng = 24;
        p.neckAng = 124;
        p.neckLen = 72;
        p.headTilt = 34;
        p.headTurn = 0.5;
        p.fRx = 40;
    });
}

// The same pose turned round where it stands: the middle of the body stays put, so the
// turn does not throw the pet sideways.
Pose turnedRound(const Pose& p) {
    // Adds 2 * facing * bodyCentre so that the body's middle stays put across the mirror. With
    // facing 1 and a bodyCentre of 20, x grows by 40: the middle, at x + 20 before, is at (x + 40)
    // - 20 after.
    return with(p, [](Pose& q) {
        q.x += 2 * q.facing * Puppet::bodyCentre(q);
        q.facing = -q.facing;
    });
}

// Bowl rim centre on the canvas, relative to the root: the scene's bowl point.
const QPointF kBowl(81, 42);
// At 0.86 the 100-unit bowl is 86 units wide, and both the water and the food clips use it.
constexpr double kBowlScale = 0.86;

ClipScript
withScript(ClipScript c, std::function<Pose(int)> pose,
           std::function<void(QPainter&, int, const Puppet&, const Pose&, bool)> props = nullptr) {
    // The canvas setup arrives by value and comes back with the pose function and the props
    // painter filled in; props defaults to null.
    c.pose = std::move(pose);
    c.props = std::move(props);
    return c;
}

} // namespace

Pose PuppyClips::seated() {
    return Pose{};
}

// Lying pose: the hip moved back and low, the body tipped 82 degrees so it lies almost flat, side
// on, with the tail swept forward (tailAng -84). Puppet draws a tail like this in front of the
// body.
Pose PuppyClips::lying() {
    Pose p;
    p.hipX = -44;
    p.hipY = 50;
    p.hipR = 56;
    p.bodyAng = 82;
    p.bodyLen = 72;
    p.chestR = 48;
    p.neckAng = 62;
    p.neckLen = 56;
    p.headTilt = 14;
    p.headTurn = 0.5;
    p.lieDown = 1;
    p.fLx = 60;
    p.fRx = 90;
    p.hLx = -20;
    p.hRx = 6;
    p.tailAng = -84;
    p.tailCurl = -0.3;
    p.side = 1;
    p.tongue = 0;
    return p;
}

Pose PuppyClips::idle(double f) {
    Pose p = seated();
    // ph runs from 0 to 1 over 120 frames, and every sine uses a whole number of cycles per ph
    // (breath 2, tail 8, head 1, tongue 4). Frame 120 therefore matches frame 0 and the loop has
    // no seam; the one blink is keyed at 74.
    double ph = f / 120.0;
    p.breath = std::sin(2 * kPi * 2 * ph);
    p.hipY += 0.8 * std::sin(2 * kPi * 2 * ph);
    p.neckLen += 1.4 * std::sin(2 * kPi * 2 * ph - 0.6);
    p.tailAng = 58 + 16 * std::sin(2 * kPi * 8 * ph);
    p.tailCurl = 0.5 + 0.15 * std::sin(2 * kPi * 8 * ph + 1);
    p.headTilt = 4 * std::sin(2 * kPi * ph);
    p.headTurn = 0.35 + 0.06 * std::sin(2 * kPi * ph + 0.7);
    p.earL = 3 * std::sin(2 * kPi * 2 * ph + 0.3);
    p.earR = 3 * std::sin(2 * kPi * 2 * ph + 1.1);
    p.tongue = 0.35 + 0.08 * std::sin(2 * kPi * 4 * ph);
    p.eyeOpen = blink(f, 74);
    return p;
}

// Every clip canvas is 760 wide at scale 1. The root sits x pixels left of kRootX, and with the
// origin's y at h - (kGround - y) it lies kGround - y pixels above the bottom edge.
ClipScript PuppyClips::onCanvas(const QString& file, int frames, int x, int y, int h) {
    ClipScript c;
    c.file = file;
    c.frames = frames;
    c.size = QSize(760, h);
    c.origin = QPointF(kRootX - x, h - (kGround - y));
    c.scale = 1;
    return c;
}

// A single reference frame at 0.98 scale, with the root 22 pixels above the bottom centre of a 528
// x 352 picture.
ClipScript PuppyClips::seatedStill() {
    ClipScript c;
    c.file = "GoldenReferenceSeated.png";
    c.frames = 1;
    c.size = QSize(528, 352);
    c.scale = 0.98;
    c.origin = QPointF(264, 352 - 22);
    c.pose = [](int) { return seated(); };
    return c;
}

// Each block keys a PoseTrack, then captures it by value in the pose lambda, which samples it and
// adds that clip's overlays before the exit blend.
std::vector<ClipScript> PuppyClips::scripts() {
    std::vector<ClipScript> out;

    // Idle: breathing, tail wag and one blink; 119 flows into 0.
    out.push_back(withScript(onCanvas("PuppyVideo/idle.mov", 120, 12, 82, 360),
                             [](int f) { return idle(f); }));

    // Sleep: from the seated pose (frame 8) down onto the paws, eyes closing; 119 held.
    {
        Pose sit = seated();
        // The lying pose with the head raised on a longer neck, still awake, for the way down.
        Pose down = with(lying(), [](Pose& p) {
            p.neckAng = 40;
            p.neckLen = 70;
            p.headTilt = 4;
            p.tongue = 0.2;
        });
        Pose asleep = with(lying(), [](Pose& p) {
            p.eyeOpen = 0;
            p.headTilt = 20;
            p.neckAng = 78;
            p.neckLen = 50;
            p.earL = -6;
            p.earR = -6;
        });
        PoseTrack t;
        // Sitting until frame 8, crouching by 28, down by 58, drowsy with half-closed eyes by 84,
        // asleep by 104 and held through 119.
        t.key(8, sit).key(28, crouch()).key(58, down).key(84, with(down, [](Pose& p) {
                                                              p.neckAng = 60;
                                                              p.eyeOpen = 0.5;
                                                          }));
        t.key(104, asleep).key(119, asleep);
        out.push_back(withScript(onCanvas("PuppyVideo/sleep.mov", 120, 12, 82, 360), [t](int f) {
            Pose p = t.at(f);
            // From 84 up to 118 the breath follows a slow 35-frame wave at 0.6; the held last
            // frame keeps the track's own breath.
            if (f >= 84 && f < 119) {
                p.breath = 0.6 * wave(f - 84, 35);
            }
            return p;
        }));
    }

    // Excited: happy jumps with a spin, tail going fast.
    {
        PoseTrack t;
        Pose sit = seated();
        Pose happy = with(sit, [](Pose& p) {
            p.eyeOpen = 0;
            p.happyEyes = 1;
            p.mouthOpen = 0.6;
            p.tongue = 0.8;
            p.earL = 16;
            p.earR = 16;
        });
        // The studio's card and the reference exports show only the idle frame's 760 x 360
        // rectangle, whose top lies 338 pixels above the ground line: the puppy tucks up in
        // the air and hops no higher than keeps its ears and crown below that.
        const double roof = 338 - 2 - 94; // for the head centre: 2 clear, 94 up to the crown
        // This golden puppet only measures head heights for the hop limit; the clip may draw
        // another style.
        const Puppet golden(PetStyle::golden());
        auto hop = [&](double height, double turn) {
            Pose p = with(jump(0), [turn](Pose& q) {
                q.hipY = 74;
                q.squash = 0.94;
                q.headTurn = turn;
            });
            // headCentre at y 0 gives the head's height above the root, and the root's y adds
            // straight onto that, so the cap keeps the head centre at or below roof = 242. A head
            // centre of 210 cuts a hop of 40 down to 32.
            p.y = std::min(height, roof - golden.headCentre(p).y());
            return p;
        };
        t.key(5, sit).key(16, happy).key(24, with(crouch(), [](Pose& p) { p.happyEyes = 1; }));
        // Hops alternate with crouches; the later hops turn the head from 0.35 to -0.7 and round
        // to 0.9 for the spin.
        t.key(34, hop(34, 0.35), Ease::Out).key(46, crouch(), Ease::In);
        t.key(58, hop(40, 0.35), Ease::Out).key(64, hop(42, -0.7));
        t.key(72, with(crouch(), [](Pose& p) { p.headTurn = -0.7; }), Ease::In);
        t.key(84, hop(38, 0.9), Ease::Out);
        t.key(92, hop(40, 0.6));
        t.key(100, crouch(), Ease::In).key(114, hop(38, 0.35), Ease::Out);
        t.key(128, crouch(), Ease::In).key(142, happy).key(160, sit);
        out.push_back(withScript(onCanvas("PuppyVideo/excited.mov", 192, 14, 12, 512), [t](int f) {
            Pose p = t.at(f);
            // The fast 7-frame tail wag is kept to the middle of the clip by its window, clear of
            // the opening sit and of the exit.
            p.tailAng += 22 * wave(f, 7) * window(f, 8, 16, 150, 164);
            return exitToIdle(p, f, "excited");
        }));
    }

    // Petting: a hand strokes the head; the puppy leans into it with its eyes closed.
    {
        PoseTrack t;
        Pose sit = seated();
        Pose lean = with(sit, [](Pose& p) {
            p.eyeOpen = 0;
            p.happyEyes = 1;
            p.headTilt = 14;
            p.neckAng = 14;
            p.earL = -8;
            p.earR = -8;
            p.tongue = 0.6;
            p.mouthOpen = 0.25;
        });
        // Leans in from 12 to 40, holds to 140 and sits up again by 160.
        t.key(12, sit).key(40, lean).key(140, lean).key(160, sit);
        out.push_back(withScript(
            onCanvas("PuppyVideo/petting.mov", 192, 14, 12, 512),
            [t](int f) {
                Pose p = t.at(f);
                // While the lean holds, the head tilt follows the hand's 30-frame stroke, the same
                // wave the props painter uses for the hand.
                double w = window(f, 30, 46, 140, 156);
                p.headTilt += 5 * wave(f - 40, 30) * w;
                p.tailAng += 20 * wave(f, 8) * window(f, 20, 34, 150, 164);
                return exitToIdle(p, f, "petting");
            },
            [](QPainter& p, int f, const Puppet& pup, const Pose& pose, bool front) {
                if (!front) {
                    return;
                }
                // The hand fades in beside the head and slides onto it, lying flat over the
                // crown with the arm to the side: nothing rises above the idle frame's top,
                // which the studio's card and the reference exports cut at.
                double in = window(f, 12, 40, 144, 170);
                // Outside its window the hand is not drawn at all.
                if (in <= 0) {
                    return;
                }
                QPointF head = pup.headCentre(pose);
                double stroke = wave(f - 40, 30) * window(f, 36, 46, 140, 150);
                // The fingertip lies 78 above the head centre, rocked from -10 towards +8 by the
                // stroke, and starts 60 further along x while in is 0, sliding in as in rises.
                QPointF tip = head + QPointF(-10 + 18 * stroke, 78);
                tip += QPointF((1 - in) * 60, 0);
                p.save();
                // The hand is fully opaque once in reaches 0.5, half way through its window.
                p.setOpacity(ramp(in, 0, 0.5));
                PropPainter::hand(p, tip, -90 + 4 * stroke, 95, 0.2);
                p.restore();
            }));
    }

    // Grooming: lifts a front paw and licks it.
    {
        PoseTrack t;
        Pose sit = seated();
        Pose lick = with(sit, [](Pose& p) {
            p.fRx = 60;
            // fRy 100 lifts the right front paw up to the mouth, and the head turns and tilts
            // towards it.
            p.fRy = 100;
            p.neckAng = 26;
            p.neckLen = 74;
            p.headTilt = 30;
            p.headTurn = 0.7;
            p.eyeOpen = 0.45;
            p.lookX = 0.6;
            p.lookY = -0.8;
            p.tongue = 0.9;
            p.mouthOpen = 0.3;
        });
        t.key(10, sit).key(34, lick).key(150, lick).key(166, sit);
        out.push_back(withScript(onCanvas("PuppyVideo/grooming.mov", 192, 14, 12, 512), [t](int f) {
            Pose p = t.at(f);
            // The lick overlays run only while the paw is held up: tongue, head and paw on one
            // 9-frame wave, offset a quarter and a half period apart.
            double w = window(f, 34, 40, 144, 150);
            p.tongue += 0.4 * wave(f, 9) * w;
            p.headTilt += 5 * wave(f, 9, 0.25) * w;
            p.fRy += 5 * wave(f, 9, 0.5) * w;
            // Eyes narrow by 0.35 while licking, from the pose's 0.45 down to 0.1.
            p.eyeOpen -= 0.35 * w;
            return exitToIdle(p, f, "grooming");
        }));
    }

    // Treats: a biscuit drops from above, caught with a hop and eaten.
    {
        PoseTrack t;
        Pose sit = seated();
        Pose up = with(sit, [](Pose& p) {
            p.lookY = 1;
            p.neckAng = -4;
            p.headTilt = -10;
            p.earL = 14;
            p.earR = 14;
            p.mouthOpen = 0.2;
        });
        Pose catchIt = with(jump(40), [](Pose& p) {
            p.eyeOpen = 1;
            p.happyEyes = 0;
            p.lookY = 1;
            p.mouthOpen = 1;
            p.tongue = 0.2;
            p.headTilt = -12;
            p.neckAng = -2;
        });
        Pose chew = with(sit, [](Pose& p) {
            p.eyeOpen = 0;
            p.happyEyes = 1;
            p.tongue = 0;
        });
        t.key(4, sit).key(20, up).key(34, with(crouch(), [](Pose& p) { p.lookY = 1; }));
        t.key(46, catchIt, Ease::Out)
            .key(58, with(sit, [](Pose& p) { p.mouthOpen = 0.1; }), Ease::In);
        t.key(70, chew).key(126, chew).key(142, with(sit, [](Pose& p) { p.tongue = 1; }));
        t.key(158, sit);
        // The biscuit appears inside the picture and drops late and fast, so that it stays
        // above the head until the puppy leaps up and catches it.
        auto fall = [](int f) { return QPointF(10, 380 - 0.5 * 0.36 * std::pow(f - 18, 2)); };
        out.push_back(withScript(
            onCanvas("PuppyVideo/treat.mov", 192, 14, 12, 512),
            [t](int f) {
                Pose p = t.at(f);
                double w = window(f, 66, 72, 122, 128);
                p.mouthOpen += 0.35 * (0.5 + 0.5 * wave(f, 8)) * w;
                p.headTilt += 3 * wave(f, 8) * w;
                p.tongue += 0.5 * window(f, 128, 134, 146, 152) * (0.5 + 0.5 * wave(f, 6));
                p.tailAng += 18 * wave(f, 8) * window(f, 60, 70, 150, 160);
                return exitToIdle(p, f, "treats");
            },
            [t, fall](QPainter& p, int f, const Puppet& pup, const Pose& pose, bool front) {
                if (!front || f < 18 || f > 110) {
                    return;
                }
                QPointF mouth = pup.mouthPoint(pose);
                // fall drops the biscuit from y 380 at frame 18, 0.18 (f - 18)² below that: about
                // 293 at frame 40 and 239 at frame 46.
                QPointF c = fall(f);
                double size = 60;
                // From frame 48, or once the biscuit is within 6 of the mouth, it stays 2 above
                // the mouth point and follows the puppy.
                if (f >= 48 || c.y() <= mouth.y() + 6) {
                    c = mouth + QPointF(0, 2);
                    // After frame 70 the biscuit shrinks over 36 frames, to 30 at frame 88; once
                    // it is 1 or smaller nothing is drawn.
                    size = 60 * std::max(0.0, 1 - std::max(0, f - 70) / 36.0);
                    if (size <= 1) {
                        return;
                    }
                }
                p.save();
                p.setOpacity(ramp(f, 18, 22));
                // It spins 9 degrees a frame while falling and sits level once caught.
                PropPainter::treatBone(p, c, size, f < 48 ? f * 9.0 : 0);
                p.restore();
            }));
    }

    // Water: leans into a bowl that appears beside the paws and laps.
    {
        PoseTrack t;
        Pose sit = seated();
        Pose drink = with(headInBowl(), [](Pose& p) {
            p.eyeOpen = 0.5;
            p.lookY = -1;
            p.tongue = 0.6;
            p.mouthOpen = 0.2;
        });
        t.key(16, sit).key(34, sit).key(56, drink).key(138, drink).key(160, sit);
        out.push_back(withScript(
            onCanvas("PuppyVideo/water.mov", 192, 14, 12, 512),
            [t](int f) {
                Pose p = t.at(f);
                double w = window(f, 54, 60, 134, 140);
                p.tongue += 0.5 * wave(f, 7) * w;
                p.headTilt += 3 * wave(f, 7, 0.3) * w;
                p.tailAng += 12 * wave(f, 14) * window(f, 30, 40, 150, 160);
                return exitToIdle(p, f, "water");
            },
            [](QPainter& p, int f, const Puppet&, const Pose&, bool front) {
                // Called on both passes, so fadingBowl draws the back half behind the puppy and
                // the front half over its head. The water level falls from full to half between
                // frames 60 and 136, and the ripple time runs at 24 frames a unit.
                PropPainter::fadingBowl(p, front, window(f, 16, 30, 152, 166), kBowl, kBowlScale,
                                        true, 1 - 0.5 * ramp(f, 60, 136), f / 24.0);
            }));
    }

    // Fetching (red ball) and the alternate (tennis ball, the other way).
    for (int alt = 0; alt < 2; ++alt) {
        // dir mirrors the whole clip: the alternate runs, throws and rolls the other way.
        const double dir = alt ? -1 : 1;
        const char* clip = alt ? "fetch-alternate" : "fetching";
        // first and last come from the transition table, so the keys and windows below shift with
        // the clip's span.
        const int first = int(clipTransition(QString::fromLatin1(clip)).first);
        const int last = int(clipTransition(QString::fromLatin1(clip)).last);
        const double reach = 120;
        PoseTrack t;
        Pose sit = seated();
        Pose look = with(sit, [dir](Pose& p) {
            p.headTurn = dir;
            p.lookX = dir;
            p.earL = 12;
            p.earR = 12;
        });
        // The root moves to x * dir, facing face * dir; trot adds the steps in the pose function.
        auto run = [dir](double x, double face) {
            return with(standing(), [dir, x, face](Pose& p) {
                p.x = x * dir;
                p.facing = face * dir;
                p.mouthOpen = 0.4;
                p.tongue = 0.7;
            });
        };
        Pose pick = with(sniffing(), [dir, reach](Pose& p) {
            p.x = reach * dir;
            p.facing = dir;
            p.mouthOpen = 0.5;
        });
        // Looks, starts at first + 22 and runs to reach by first + 56 at a linear pace, then
        // sniffs the ball up at first + 66.
        t.key(first, sit).key(first + 14, look).key(first + 22, run(0, 1));
        t.key(first + 56, run(reach, 1), Ease::Linear).key(first + 66, pick);
        // Back home facing the other way, standing where the last turn leaves it seated.
        const Pose home =
            with(run(0, -1), [dir](Pose& p) { p.x = 2 * dir * Puppet::bodyCentre(p); });
        // Standing again at reach, then turned round in place by first + 80.
        t.key(first + 72, run(reach, 1)).key(first + 80, turnedRound(run(reach, 1)));
        t.key(first + 122, home, Ease::Linear);
        // home's x of 2 * dir * bodyCentre plus turnedRound's 2 * (-dir) * bodyCentre leaves x at
        // 0, so the following seated key starts from the root.
        t.key(first + 130, turnedRound(home));
        t.key(first + 142, with(sit, [](Pose& p) { p.mouthOpen = 0.5; }));
        t.key(first + 156, look);
        // The ball's one path: thrown in from the far side, it flies behind the puppy, lands
        // ahead of it and rolls to a stop under its nose; carried home in the mouth, it is
        // dropped beside the paws and rolls away behind the puppy, where it stays hidden.
        struct Ball {
            QPointF at;
            bool shown = false;
            bool behind = false;
            double opacity = 1;
            double r = 16;
        };
        // The ball comes to rest at the golden puppy's mouth x in the pick pose, at y 16: with
        // radius 16 it touches the ground line.
        const QPointF rest(Puppet(PetStyle::golden()).mouthPoint(pick).x(), 16);
        const double thrownFrom = -300 * dir;
        // It lands 40 short of the rest point on the thrower's side, then rolls the rest of the
        // way.
        const double landing = rest.x() - 40 * dir;
        const int throwAt = first + 4, landAt = first + 28, pickAt = first + 62,
                  heldAt = first + 68, dropAt = first + 144, downAt = first + 152,
                  goneAt = first + 168;
        auto onGround = [=](int f) {
            const double g = f - landAt;
            // Bounces once, 24 high, over 8 frames. Its x closes on rest by 1 - e^(-g/5), so 10
            // frames after landing it is 86 percent of the way.
            const double hop = g < 8 ? 24 * std::sin(kPi * g / 8) : 0.0;
            return QPointF(landing + (rest.x() - landing) * (1 - std::exp(-g / 5.0)), 16 + hop);
        };
        auto ballAt = [=](int f, const Puppet& pup, const Pose& pose) {
            Ball b;
            const QPointF mouth = pup.mouthPoint(pose) + QPointF(0, -6);
            // Before throwAt the earlier branch still computes a position, but shown is false, so
            // nothing is drawn.
            b.shown = f >= throwAt && f < goneAt;
            if (f < landAt) {
                const double u = double(f - throwAt) / (landAt - throwAt);
                // In flight the ball starts 264 above ground height and falls along 1 - u² as u
                // runs 0 to 1, drawn behind the puppy and fading in over 4 frames.
                b.at = QPointF(lerp(thrownFrom, landing, u), 16 + 264 * (1 - u * u));
                b.behind = true;
                b.opacity = ramp(f, throwAt, throwAt + 4);
            } else if (f < pickAt) {
                b.at = onGround(f);
            } else if (f < heldAt) {
                // Over the 6 frames to heldAt it glides smoothly from its ground spot to 6 below
                // the mouth.
                const double u = smooth(double(f - pickAt) / (heldAt - pickAt));
                b.at = onGround(pickAt) * (1 - u) + mouth * u;
            } else if (f < dropAt) {
                b.at = mouth;
            } else if (f < downAt) {
                const double u = double(f - dropAt) / (downAt - dropAt);
                // Dropped, it moves out to x 130 * dir while falling quadratically to ground
                // height.
                b.at = QPointF(lerp(mouth.x(), 130 * dir, u), lerp(mouth.y(), 16, u * u));
            } else {
                const double u = smooth(double(f - downAt) / (goneAt - downAt));
                // It then rolls back to x 44 * dir behind the puppy, rising to y 28 and shrinking
                // from radius 16 to 14, and is gone from goneAt.
                b.at = QPointF(lerp(130, 44, u) * dir, lerp(16, 28, u));
                b.r = 16 - 2 * u;
                b.behind = true;
            }
            return b;
        };
        ClipScript c = onCanvas(alt ? "PuppyVideo/fetch-alternate.mov" : "PuppyVideo/fetch.mov",
                                192, 14, 12, 512);
        out.push_back(withScript(
            c,
            [=](int f) {
                Pose p = t.at(f);
                // Trotting runs only on the two running stretches, out to reach and back home.
                bool moving =
                    (f > first + 22 && f < first + 56) || (f > first + 80 && f < first + 122);
                trot(p, f, moving ? 1 : 0);
                p.tailAng += 20 * wave(f, 8) * window(f, first, first + 10, last - 40, last - 24);
                return exitToIdle(p, f, clip);
            },
            [=](QPainter& p, int f, const Puppet& pup, const Pose& pose, bool front) {
                const Ball b = ballAt(f, pup, pose);
                // A ball marked behind draws on the back pass, any other ball on the front pass.
                if (!b.shown || b.behind == front) {
                    return;
                }
                p.save();
                p.setOpacity(b.opacity);
                // The spin is 23 degrees a frame and mirrors with dir; alt 1 draws a tennis ball.
                PropPainter::ball(p, b.at, b.r, f * 23.0 * dir, alt == 1);
                p.restore();
            }));
    }

    // Hungry: looks up, licks its lips and begs with a paw.
    {
        PoseTrack t;
        Pose sit = seated();
        Pose plead = with(sit, [](Pose& p) {
            p.lookY = 0.9;
            p.neckAng = 0;
            p.headTilt = -12;
            p.earL = -14;
            p.earR = -14;
            p.tongue = 0;
        });
        Pose beg = with(plead, [](Pose& p) {
            p.fRx = 74;
            p.fRy = 92;
            p.headTilt = 10;
            p.mouthOpen = 0.3;
        });
        // Pleads from 22, begs with a paw between 76 and 112, and sits again by 154.
        t.key(6, sit).key(22, plead).key(62, plead).key(76, beg).key(112, beg).key(124, plead);
        t.key(140, with(plead, [](Pose& p) { p.headTilt = -4; })).key(154, sit);
        out.push_back(withScript(onCanvas("PuppyVideo/hungry.mov", 192, 14, 12, 512), [t](int f) {
            Pose p = t.at(f);
            // Two lip licks between frames 28 and 58, the tongue following a 12-frame wave.
            p.tongue += 0.9 * window(f, 28, 32, 52, 58) * (0.5 + 0.5 * wave(f - 28, 12));
            // The begging paw bobs 10 units on the same 12-frame period.
            p.fRy += 10 * wave(f, 12) * window(f, 74, 80, 108, 114);
            p.tailAng += 8 * wave(f, 12);
            p.mouthOpen += 0.2 * window(f, 128, 132, 140, 146);
            return exitToIdle(p, f, "hungry");
        }));
    }

    // Roll: lies down, curls up, rolls over and back like a ball, and sits up again.
    {
        PoseTrack t;
        Pose sit = seated();
        Pose lie = with(lying(), [](Pose& p) {
            p.eyeOpen = 1;
            p.neckAng = 36;
            p.neckLen = 72;
            p.headTilt = 0;
            p.tongue = 0.6;
        });
        Pose curl = with(lying(), [](Pose& p) {
            // Curled: a shorter, rounder body with the paws tucked in and the whole pose lifted
            // 18, ready to roll.
            p.hipX = -30;
            p.hipY = 62;
            p.bodyLen = 44;
            p.hipR = 54;
            p.chestR = 50;
            p.neckAng = 84;
            p.neckLen = 44;
            p.headTilt = 30;
            p.eyeOpen = 0;
            p.happyEyes = 1;
            p.mouthOpen = 0.5;
            p.tongue = 0.8;
            p.fLx = 20;
            p.fLy = 34;
            p.fRx = 40;
            p.fRy = 30;
            p.hLx = -20;
            p.hLy = 26;
            p.hRx = 0;
            p.hRy = 22;
            p.y = 18;
        });
        // roll is in degrees, so one turn is 360; Puppet rotates about the middle of hip and
        // chest.
        auto rolled = [curl](double turns, double x) {
            return with(curl, [turns, x](Pose& p) {
                p.roll = 360 * turns;
                p.x = x;
            });
        };
        t.key(3, sit).key(16, crouch()).key(36, lie).key(50, curl);
        // Rolls a full turn while moving 150 along, holds for 10 frames, then rolls back the other
        // way to x 0 by 110.
        t.key(74, rolled(1, 150), Ease::Smooth).key(84, rolled(1, 150));
        t.key(110, rolled(0, 0), Ease::Smooth).key(122, curl).key(136, lie).key(150, crouch());
        t.key(166, sit);
        out.push_back(withScript(onCanvas("PuppyVideo/roll.mov", 192, 14, 12, 512), [t](int f) {
            Pose p = t.at(f);
            p.tailAng += 16 * wave(f, 8) * window(f, 120, 130, 160, 170);
            return exitToIdle(p, f, "roll");
        }));
    }

    // Bubbles: snaps at bubbles floating past; each pops when caught.
    {
        // Bubbles fade in inside the picture (one drifting in across its edge would be cut
        // by it) and all are gone before the clip hands back to the idle loop: the puppy
        // catches the others, one bursts on its own.
        struct Bubble {
            double start, x0, y0, vx, r, popAt;
            bool caught;
        };
        // Each bubble has a start frame, a start point, a speed along x, a radius, a pop frame and
        // whether it is caught. It starts at x ±320 and moves towards the middle.
        static const Bubble bubbles[] = {
            {4, -320, 250, 3.0, 32, 40, true},    {14, -320, 320, 2.6, 26, 74, true},
            {30, 320, 280, -2.9, 34, 104, true},  {52, -320, 210, 3.0, 28, 134, true},
            {70, 320, 320, -2.2, 24, 150, false}, {90, -320, 290, 3.0, 36, 160, true},
        };
        PoseTrack t;
        Pose sit = seated();
        // A snap is a jump of height h, eyes wide, mouth open, the head turned towards lookX.
        auto snap = [](double lookX, double h) {
            return with(jump(h), [lookX](Pose& p) {
                p.eyeOpen = 1;
                p.happyEyes = 0;
                p.lookX = lookX;
                p.lookY = 1;
                p.mouthOpen = 1;
                p.tongue = 0.3;
                p.neckAng = lookX * 10;
            });
        };
        Pose watchL = with(sit, [](Pose& p) {
            p.lookX = -1;
            p.lookY = 0.6;
            p.headTurn = -0.4;
            p.earL = 14;
            p.earR = 14;
        });
        Pose watchR = with(watchL, [](Pose& p) {
            p.lookX = 1;
            p.headTurn = 1;
        });
        // Each bubble gets a watch, a crouch and a snap keyed at its pop frame (40, 74, 104, 134);
        // the last snap at 160 matches the sixth bubble's pop.
        t.key(2, sit).key(14, watchL).key(30, crouch()).key(40, snap(0, 50), Ease::Out);
        t.key(52, watchL, Ease::In).key(64, crouch()).key(74, snap(-0.5, 70), Ease::Out);
        t.key(86, watchR, Ease::In).key(96, crouch()).key(104, snap(0.6, 50), Ease::Out);
        t.key(116, watchL, Ease::In).key(126, crouch()).key(134, snap(-0.3, 40), Ease::Out);
        t.key(146, crouch(), Ease::In).key(160, snap(0, 80), Ease::Out);
        t.key(172, sit, Ease::In);
        auto bubbleAt = [](const Bubble& b, int f) {
            // u counts frames since the bubble's start. The first bubble at frame 40 has u = 36
            // and x = -320 + 108 = -212, bobbing 20 on a slow sine.
            double u = f - b.start;
            return QPointF(b.x0 + b.vx * u, b.y0 + 20 * std::sin(u / 9.0));
        };
        out.push_back(withScript(
            onCanvas("PuppyVideo/bubbles.mov", 192, 14, 12, 512),
            [t](int f) {
                Pose p = t.at(f);
                p.tailAng += 16 * wave(f, 8) * window(f, 2, 10, 170, 180);
                return exitToIdle(p, f, "bubbles", 14);
            },
            [bubbleAt](QPainter& p, int f, const Puppet& pup, const Pose& pose, bool front) {
                if (!front) {
                    return;
                }
                for (const Bubble& b : bubbles) {
                    if (f < b.start) {
                        continue;
                    }
                    if (f >= b.popAt) {
                        // The pop runs over 8 frames; pop starts at 0.01 so the first frame draws
                        // as popping rather than whole.
                        double pop = (f - b.popAt) / 8.0;
                        if (pop < 1) {
                            // A caught bubble bursts 10 above the mouth point; the uncaught one
                            // bursts where its path was at popAt.
                            QPointF at = b.caught ? pup.mouthPoint(pose) + QPointF(0, 10)
                                                  : bubbleAt(b, int(b.popAt));
                            PropPainter::bubble(p, at, b.r, pop + 0.01);
                        }
                        continue;
                    }
                    QPointF c = bubbleAt(b, f);
                    if (b.caught) {
                        // Drift towards the snapping mouth just before the pop.
                        double pull = ramp(f, b.popAt - 10, b.popAt);
                        c = c * (1 - pull) + (pup.mouthPoint(pose) + QPointF(0, 10)) * pull;
                    }
                    p.save();
                    // Each bubble fades in over its first 8 frames.
                    p.setOpacity(ramp(f, b.start, b.start + 8));
                    PropPainter::bubble(p, c, b.r, 0);
                    p.restore();
                }
            }));
    }

    // Sniff-walk: nose to the ground, wanders left, then right, and sits again.
    {
        PoseTrack t;
        Pose sit = seated();
        // Sniffing with the hip at 84 and the root moved to x and facing.
        auto sniff = [](double x, double face) {
            return with(sniffing(), [x, face](Pose& p) {
                p.x = x;
                p.facing = face;
                p.hipY = 84;
            });
        };
        // Wanders to -120 by 70, turns in place, walks to 120 by 140, turns, and comes back to 0
        // by 168.
        t.key(4, sit).key(20, sniff(0, -1)).key(70, sniff(-120, -1), Ease::Linear);
        t.key(74, turnedRound(sniff(-120, -1))).key(140, sniff(120, 1), Ease::Linear);
        t.key(144, turnedRound(sniff(120, 1)));
        t.key(168, sniff(0, -1), Ease::Linear).key(178, sit);
        out.push_back(
            withScript(onCanvas("PuppyVideo/sniff-aligned.mov", 192, 12, 82, 360), [t](int f) {
                Pose p = t.at(f);
                // Trotting at 0.6 with a slower 14-frame step, only on the three walking
                // stretches.
                bool moving = (f > 20 && f < 70) || (f > 74 && f < 140) || (f > 144 && f < 168);
                trot(p, f, moving ? 0.6 : 0, 14);
                p.headTilt += 6 * wave(f, 6) * window(f, 16, 24, 168, 176);
                p.tailAng += 14 * wave(f, 10);
                return exitToIdle(p, f, "sniff-walk", 14);
            }));
    }

    // Look (self-play): looks around, left, right and up.
    {
        PoseTrack t;
        Pose sit = seated();
        Pose left = with(sit, [](Pose& p) {
            p.headTurn = -0.9;
            p.lookX = -1;
            p.headTilt = -8;
            p.earL = 10;
        });
        Pose right = with(sit, [](Pose& p) {
            p.headTurn = 1;
            p.lookX = 1;
            p.headTilt = 8;
            p.earR = 10;
        });
        Pose up = with(sit, [](Pose& p) {
            p.lookY = 1;
            p.neckAng = -2;
            p.headTilt = 12;
            p.mouthOpen = 0.3;
        });
        t.key(5, sit).key(24, left).key(52, left).key(72, right).key(100, right).key(116, up);
        t.key(136, up).key(150, sit);
        out.push_back(
            withScript(onCanvas("PuppyVideo/self-play.mov", 168, 12, 82, 360), [t](int f) {
                Pose p = t.at(f);
                // Two blinks, keyed at 62 and 126; taking the minimum lets either one close the
                // eyes.
                p.eyeOpen = std::min(blink(f, 62), blink(f, 126));
                return exitToIdle(p, f, "look", 14);
            }));
    }

    // Food: a full bowl beside the paws; eats while it empties, then the bowl goes.
    {
        PoseTrack t;
        Pose sit = seated();
        Pose eat = with(headInBowl(), [](Pose& p) {
            p.eyeOpen = 0;
            p.happyEyes = 1;
            p.tongue = 0;
        });
        Pose lookBowl = with(sit, [](Pose& p) {
            p.headTurn = 0.9;
            p.lookX = 1;
            p.lookY = -0.7;
            p.headTilt = 10;
        });
        // Eats from 60 to 168, licks its lips by 206 and sits by 222.
        t.key(0, sit).key(20, lookBowl).key(60, eat).key(168, eat).key(206, with(sit, [](Pose& p) {
                                                                           p.tongue = 1;
                                                                       }));
        t.key(222, sit);
        // A 241-frame numbered PNG sequence rather than a movie.
        ClipScript c = onCanvas("GoldenFeedingContinuous/feed_%03d.png", 241, 12, 82, 360);
        out.push_back(withScript(
            c,
            [t](int f) {
                Pose p = t.at(f);
                double w = window(f, 66, 74, 164, 170);
                p.mouthOpen += 0.35 * (0.5 + 0.5 * wave(f, 9)) * w;
                p.headTilt += 4 * wave(f, 9) * w;
                p.tongue += 0.4 * window(f, 200, 206, 214, 220) * (0.5 + 0.5 * wave(f, 6));
                p.tailAng += 18 * wave(f, 10);
                return exitToIdle(p, f, "food", 16);
            },
            [](QPainter& p, int f, const Puppet&, const Pose&, bool front) {
                // The bowl empties over four seconds from the third on.
                const double e = f / 24.0;
                // e counts seconds at 24 frames each. The fill holds at 1 until e = 3, is 0.5 at e
                // = 5 and 0 from e = 7; the bowl fades in over frames 0 to 10 and out over 216 to
                // 230.
                PropPainter::fadingBowl(p, front, window(f, 0, 10, 216, 230), kBowl, kBowlScale,
                                        false, clamp01(1 - (e - 3) * 0.25), e);
            }));
    }

    // Butterfly: watches it come, jumps, chases it both ways and settles where it began.
    {
        PoseTrack t;
        Pose sit = seated();
        auto watch = [](double lx, double ly) {
            return with(PuppyClips::seated(), [lx, ly](Pose& p) {
                p.lookX = lx;
                p.lookY = ly;
                // lx from -1 to 1 turns the head from -0.25 to 0.95 and ly raises the neck angle.
                p.headTurn = 0.35 + 0.6 * lx;
                p.earL = 14;
                p.earR = 14;
                p.neckAng = 6 - 8 * ly;
            });
        };
        auto run = [](double x, double face) {
            return with(standing(), [x, face](Pose& p) {
                p.x = x;
                p.facing = face;
                p.mouthOpen = 0.5;
                p.tongue = 0.8;
                p.lookY = 0.6;
            });
        };
        // Watches it pass left, then overhead, crouches and leaps high at 58 with eyes wide.
        t.key(0, sit).key(8, sit).key(26, watch(-1, 0.6)).key(40, watch(0, 1));
        t.key(48, crouch())
            .key(58,
                 with(jump(80),
                      [](Pose& p) {
                          p.eyeOpen = 1;
                          p.happyEyes = 0;
                          p.lookY = 1;
                      }),
                 Ease::Out);
        // The chase keeps the whole puppy, ears included, inside the square picture.
        t.key(70, crouch(), Ease::In).key(78, run(0, 1)).key(104, run(44, 1), Ease::Linear);
        t.key(112,
              with(jump(70),
                   [](Pose& p) {
                       p.x = 48;
                       p.eyeOpen = 1;
                       p.happyEyes = 0;
                   }),
              Ease::Out);
        // Each turn is made in place with turnedRound, at 48 and at -30, before the chase goes the
        // other way.
        t.key(118, run(48, 1), Ease::In).key(122, turnedRound(run(48, 1)));
        t.key(150, run(-30, -1), Ease::Linear).key(154, turnedRound(run(-30, -1)));
        t.key(176, run(0, 1), Ease::Linear).key(184, sit);
        t.key(191, sit);
        auto fly = [](int f) {
            // A wandering path: in from the upper left, around the puppy, off to the top.
            double u = f / 191.0;
            double x = -300 + 560 * std::sin(u * kPi * 1.6) * (1 - u) + 30 * std::sin(f / 5.0);
            // Once u passes 0.78 (about frame 149) the last term lifts it away: by frame 191 it
            // adds about 206.
            double y = 260 + 90 * std::sin(u * kPi * 3.0) + 12 * std::sin(f / 3.0) +
                       500 * std::pow(std::max(0.0, u - 0.78), 1.5) * 4;
            if (f > 100 && f < 150) {
                // Between frames 100 and 150 the path is replaced by a sweep from 200 to -250 that
                // the puppy chases.
                x = lerp(200, -250, (f - 100) / 50.0) + 20 * std::sin(f / 4.0);
            }
            return QPointF(x, y);
        };
        ClipScript c;
        c.file = "PuppyVideo/butterfly.mov";
        c.frames = 192;
        c.size = QSize(564, 564);
        // A 564-pixel square canvas at scale about 0.983, with the root 126.34 pixels above the
        // bottom centre.
        c.origin = QPointF(282, 564 - 126.34);
        c.scale = 0.98272727;
        out.push_back(withScript(
            c,
            [t](int f) {
                Pose p = t.at(f);
                bool moving = (f > 78 && f < 104) || (f > 122 && f < 150) || (f > 154 && f < 176);
                trot(p, f, moving ? 1 : 0);
                p.tailAng += 20 * wave(f, 8) * window(f, 10, 20, 176, 186);
                // Begins and ends on the resting puppy's picture.
                if (f >= 184) {
                    // From frame 184 the pose is exactly idle(0), so the clip ends on the resting
                    // frame.
                    return PuppyClips::idle(0);
                }
                // Over frames 0 to 8 the pose blends in from idle(0), so the clip also begins on
                // the resting frame.
                return Pose::mix(PuppyClips::idle(0), p, ramp(f, 0, 8));
            },
            [fly](QPainter& p, int f, const Puppet&, const Pose&, bool front) {
                // The butterfly is drawn only in front and only from frame 6 to 178, flapping at
                // 1.3 per frame and tilting by up to 10 degrees.
                if (!front || f < 6 || f > 178) {
                    return;
                }
                QPointF c = fly(f);
                PropPainter::butterfly(p, c, 66, f * 1.3, 10 * std::sin(f / 6.0));
            }));
    }

    return out;
}
