/*
 * Checks the puppy studio's clips: the scratch and stretch schedule with its sheets' silhouettes,
 * the seated loop, the greeting, the walking gait and the walk. Each part has an observe function
 * that drives a rig or scene and records poses. A judge then recomputes each expected pose from
 * its own formulas and compares, mostly exactly or within 1e-9. The verify functions join the two
 * through a CheckGroup and return its report. pauseAndReplay and judgePauseReplay give the clip
 * scenes one shared pause drive, and the long per-pose loops stop once more than 40 failures are
 * recorded.
 */
#include "tools/StudioChecks.h"

#include "studio/GoldenGreetingArt.h"
#include "studio/GoldenGreetingScene.h"
#include "studio/GoldenIdleSheets.h"
#include "studio/GoldenRestArt.h"
#include "studio/GoldenScratchArt.h"
#include "studio/GoldenScratchRig.h"
#include "studio/GoldenScratchScene.h"
#include "studio/GoldenSeatedArt.h"
#include "studio/GoldenSeatedScene.h"
#include "studio/GoldenStretchArt.h"
#include "studio/GoldenStretchTiming.h"
#include "studio/GoldenWalkArt.h"
#include "studio/GoldenWalkScene.h"
#include "studio/GoldenWalkingParts.h"
#include "studio/GoldenWalkingRig.h"
#include "tools/AlphaBounds.h"
#include "tools/GoldenRigProbe.h"
#include "tools/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Smoothstep on x clamped to [0, 1]: 0 and 1 at the ends, 0.5 at 0.5 and 0.15625 at 0.25, with a
// slope of at most 1.5.
double smooth(double x) {
    const double c = std::clamp(x, 0.0, 1.0);
    return c * c * (3 - 2 * c);
}

long long frameAt(double t) {
    // Frames run at 24 per second, and negative times hold at frame 0. The small addition keeps a
    // time such as n / 24.0 that lands a hair under a whole frame on frame n, so 1.5 s gives frame
    // 36.
    return static_cast<long long>(std::floor(std::max(t, 0.0) * 24 + 0.000001));
}

// The pause and replay drive on a studio clip scene.
template <typename SceneType, typename Frame, typename Replay>
StudioChecks::PauseReplay pauseAndReplay(SceneType& scene, Frame frame, Replay replay) {
    // Two playing updates start the clip and advance it 0.05 s, then one paused update follows,
    // then the replay. Three clip times and frames are recorded, plus the state just after the
    // replay. SceneType must offer update, elapsed, playing and previous.
    StudioChecks::PauseReplay seen;
    for (double t : {100.0, 100.05}) {
        scene.update(t);
        seen.elapsed.push_back(scene.elapsed);
        seen.frames.push_back(frame());
    }
    scene.playing = false;
    scene.update(100.1);
    seen.elapsed.push_back(scene.elapsed);
    seen.frames.push_back(frame());
    replay();
    seen.replayElapsed = scene.elapsed;
    seen.replayPlaying = scene.playing;
    seen.replayPrevious = scene.previous.has_value();
    seen.replayFrame = frame();
    return seen;
}

void judgePauseReplay(const StudioChecks::PauseReplay& seen, CheckGroup& group,
                      long long replayFrame) {
    // The reads below index three entries, so nothing else is judged if the drive recorded a
    // different number.
    if (!group.expectEqual(QStringLiteral("pause drive: updates"), std::size_t(3),
                           seen.elapsed.size())) {
        return;
    }
    // The first update only starts the clip, so its time must be exactly 0. The paused update must
    // leave both the time and the frame unchanged.
    group.expectNear(QStringLiteral("update at 100 s: clip time"), 0, seen.elapsed[0], 0);
    group.expectNear(QStringLiteral("update at 100.05 s: clip time"), 0.05, seen.elapsed[1], 1e-9);
    group.expectNear(QStringLiteral("paused update at 100.1 s: clip time"), seen.elapsed[1],
                     seen.elapsed[2], 0);
    group.expectEqual(QStringLiteral("paused update at 100.1 s: frame"), seen.frames[1],
                      seen.frames[2]);
    // A replay starts over from time 0 and plays, with the previous timestamp cleared and the
    // frame equal to `replayFrame`.
    group.expectNear(QStringLiteral("replay: clip time"), 0, seen.replayElapsed, 0);
    group.expectEqual(QStringLiteral("replay: playing"), true, seen.replayPlaying);
    group.expectEqual(QStringLiteral("replay: previous timestamp kept"), false,
                      seen.replayPrevious);
    group.expectEqual(QStringLiteral("replay: frame"), replayFrame, seen.replayFrame);
}

StudioChecks::Sheet sheetOf(const QString& name, const FrameList& frames,
                            const std::vector<QPointF>& offsets) {
    StudioChecks::Sheet sheet;
    sheet.name = name;
    sheet.offsets = offsets;
    // Bounds and sizes follow the frame list index for index. Offsets are kept as given, so the
    // judge catches a sheet whose offset count differs.
    for (const stage::TexturePtr& frame : frames) {
        sheet.bounds.push_back(alphaBounds(frame));
        sheet.sizes.push_back(frame->pixelSize());
    }
    return sheet;
}

// A picture whose visible pixels stay clear of its edges shows the whole pet.
void judgeWhole(CheckGroup& group, const QString& what, const QRect& bounds, QSize picture) {
    // QRect's right() is left + width − 1, so right() < width − 1 leaves at least one clear
    // column. A 256-wide picture must keep its visible pixels within columns 1 to 254.
    group.expect(!bounds.isEmpty() && bounds.left() > 0 && bounds.top() > 0 &&
                     bounds.right() < picture.width() - 1 && bounds.bottom() < picture.height() - 1,
                 what, QStringLiteral("visible pixels clear of the picture's edges"),
                 QStringLiteral("(%1, %2) %3 × %4 in %5 × %6")
                     .arg(bounds.x())
                     .arg(bounds.y())
                     .arg(bounds.width())
                     .arg(bounds.height())
                     .arg(picture.width())
                     .arg(picture.height()));
}

} // namespace

// ---------------------------------------------------------------- scratch and stretch

const QString StudioChecks::silhouettesLine = QStringLiteral(
    "PASS: all72 full-body silhouettes remain visible at desktop and studio scales.");
const QString StudioChecks::scheduleLine =
    QStringLiteral("PASS: whole-image tail wag and blink, scratch once per180seconds, stretch once "
                   "per300seconds, no overlaps, return to rest, pause and replay.");

std::vector<QString> StudioChecks::recoveryLines(const std::vector<QPointF>& stretchOffsets) {
    std::vector<QString> lines;
    // Takes frames from index 20 on, numbered from 1: a 24-frame sheet prints frames 21 to 24.
    for (std::size_t i = 20; i < stretchOffsets.size(); ++i) {
        lines.push_back(QStringLiteral("CHECK: recovery frame %1 vertical offset %2")
                            .arg(i + 1)
                            .arg(NumberText::decimal(stretchOffsets[i].y())));
    }
    return lines;
}

StudioChecks::ScratchObservations StudioChecks::observeScratch() {
    ScratchObservations seen;
    seen.scratch =
        sheetOf(QStringLiteral("scratch"), GoldenScratchArt::frames(), GoldenScratchArt::offsets());
    seen.rest = sheetOf(QStringLiteral("rest"), GoldenRestArt::frames(), GoldenRestArt::offsets());
    seen.stretch =
        sheetOf(QStringLiteral("stretch"), GoldenStretchArt::frames(), GoldenStretchArt::offsets());
    GoldenScratchRig rig;
    const auto record = [&](double t) {
        rig.pose(t);
        SchedulePose pose;
        pose.time = t;
        const stage::TexturePtr& shown = rig.body->texture();
        const FrameList* sheets[] = {&GoldenScratchArt::frames(), &GoldenRestArt::frames(),
                                     &GoldenStretchArt::frames()};
        // Sheets are searched in the order scratch, rest, stretch, stopping at the first that
        // holds the shown texture; sheet is -1 when none does.
        for (int s = 0; s < 3 && pose.frame < 0; ++s) {
            pose.frame = GoldenRigProbe::frameNumber(*sheets[s], shown);
            pose.sheet = pose.frame >= 0 ? s : -1;
        }
        pose.size = rig.body->size();
        pose.position = rig.body->position();
        seen.poses.push_back(pose);
    };
    // The drive (0, then the first five seconds, then the second scratch),
    // then on through the second stretch and the third scratch.
    record(0);
    // Records 0 to 480 s at 24 per second, 11521 poses after the first one at 0. The single pose
    // at 180 s is then judged after the 480 s pose.
    for (int i = 0; i <= 480 * 24; ++i) {
        record(i / 24.0);
    }
    record(180);
    GoldenScratchScene scene(QSizeF(760, 360));
    seen.scene = pauseAndReplay(
        scene,
        [&] {
            // The scratch scene's frame is read as a rest sheet frame, so replay must show rest
            // frame 0.
            return GoldenRigProbe::frameNumber(GoldenRestArt::frames(), scene.puppy->texture());
        },
        [&] { scene.replay(0); });
    return seen;
}

void StudioChecks::judgeSilhouettes(const ScratchObservations& seen, CheckGroup& group) {
    int placed = 0;
    // Three sheets of 24 frames give the 72 silhouettes. A frame without visible pixels is skipped
    // and not counted, which lowers `placed`.
    for (const Sheet* sheet : {&seen.scratch, &seen.rest, &seen.stretch}) {
        group.expectEqual(sheet->name + QStringLiteral(" sheet: frames"), std::size_t(24),
                          sheet->sizes.size());
        group.expectEqual(sheet->name + QStringLiteral(" sheet: offsets"), sheet->sizes.size(),
                          sheet->offsets.size());
        for (std::size_t i = 0; i < sheet->sizes.size() && i < sheet->offsets.size(); ++i) {
            const QRect& b = sheet->bounds[i];
            const QSize& picture = sheet->sizes[i];
            const QPointF& offset = sheet->offsets[i];
            const QString what = QStringLiteral("%1 frame %2").arg(sheet->name).arg(i);
            if (!group.expect(!b.isEmpty(), what + QStringLiteral(": visible pixels"),
                              QStringLiteral("some"), QStringLiteral("none"))) {
                continue;
            }
            ++placed;
            // Placed at both scales, its visible box inside the canvas: the
            // desktop rig (174 points) at the pet's spot of a 360 × 200
            // panel, the studio scene (310 points) of 760 × 360.
            struct Canvas {
                const char* name;
                double side;
                QPointF origin; // where the sprite's bottom centre goes, before the offset
                QSizeF size;
            };
            const Canvas canvases[] = {
                {"desktop", GoldenScratchRig::side, QPointF(180, 12 - 5), QSizeF(360, 200)},
                {"studio", GoldenScratchScene::side, QPointF(380, GoldenScratchScene::groundY),
                 QSizeF(760, 360)},
            };
            for (const Canvas& c : canvases) {
                // Offsets are scaled by side / 256, and pixel bounds by side over the picture's
                // size. With side 256, offset 0, a 256-wide picture and bounds x 64 on the desktop
                // canvas, left = 180 + 0 − 128 + 64 = 116.
                const double k = c.side / 256;
                const double left =
                    c.origin.x() + offset.x() * k - c.side / 2 + b.x() * c.side / picture.width();
                const double bottom =
                    c.origin.y() + offset.y() * k + b.y() * c.side / picture.height();
                const QRectF box(left, bottom, b.width() * c.side / picture.width(),
                                 b.height() * c.side / picture.height());
                group.expect(QRectF(QPointF(0, 0), c.size).contains(box),
                             what + QStringLiteral(" at ") + QString::fromLatin1(c.name) +
                                 QStringLiteral(" scale"),
                             QStringLiteral("inside ") + CheckGroup::text(c.size),
                             CheckGroup::text(box));
            }
        }
    }
    // This equals 72 only when all three sheets have 24 frames and every frame has visible pixels.
    group.expectEqual(QStringLiteral("silhouettes placed"), 72, placed);
}

namespace {

// The schedule's pick at time t, from the three windows' rules.
std::pair<int, int> scheduled(double t) {
    // Returns (sheet, frame), with sheet 0 for scratch, 1 for rest and 2 for stretch. The scratch
    // window, 1.5 to 2.5 s into each 180 s, is tested first, so it wins over an overlapping
    // stretch. Its 24 frames are capped at 23.
    if (t >= 0) {
        const double s = std::fmod(t, 180);
        if (s >= 1.5 && s < 2.5) {
            return {0, int(std::min<long long>(frameAt(s - 1.5), 23))};
        }
        const double r = std::fmod(t, 300);
        if (r >= 3.5 && r < 5.0) {
            const long long n = frameAt(r - 3.5);
            // The stretch window's 36 frames play 0–11, hold 11 for 12 frames, play 12–22, then
            // 23; any m of 20 or more shows rest frame 0 instead. At r = 4.5 s, n = 24 and m = 12;
            // at n = 32, m = 20.
            const long long m = n < 12 ? n : n < 24 ? 11 : n < 35 ? n - 12 : 23;
            return m < 20 ? std::pair{2, int(m)} : std::pair{1, 0};
        }
    }
    double b = 0;
    if (t >= 0) {
        const double s = std::fmod(t, 180);
        // Rest time skips the scratch second, so the wag restarts at frame 0 when a scratch ends.
        // A negative time stays at 0.
        b = s < 1.5 ? s : s - 2.5;
    }
    const double a = std::fmod(b, 4);
    // The last 0.375 s of every 4 s of rest time is a nine-frame blink, from 16 up to 20 and back.
    // At t = 6.2, b = a = 3.7 gives index 1, frame 17. Otherwise frames 0–15 loop: t = 3.0 gives b
    // = 0.5 and frame 12.
    if (a >= 3.625) {
        static constexpr int blink[] = {16, 17, 18, 19, 20, 19, 18, 17, 16};
        return {1, blink[std::min(int((a - 3.625) * 24 + 0.000001), 8)]};
    }
    return {1, int(frameAt(b) % 16)};
}

} // namespace

void StudioChecks::judgeSchedule(const ScratchObservations& seen, CheckGroup& group) {
    group.expectNear(QStringLiteral("scratch period"), 180, GoldenStretchTiming::scratchPeriod, 0);
    group.expectNear(QStringLiteral("stretch period"), 300, GoldenStretchTiming::stretchPeriod, 0);
    const Sheet* sheets[] = {&seen.scratch, &seen.rest, &seen.stretch};
    std::vector<double> scratches;
    std::vector<double> stretches;
    int previousSheet = 1;
    int wrong = 0;
    for (const SchedulePose& pose : seen.poses) {
        const QString at =
            QStringLiteral("pose at ") + CheckGroup::text(pose.time) + QStringLiteral(" s");
        const auto [sheet, frame] = scheduled(pose.time);
        // && skips the frame check when the sheet already differs.
        const bool ok = group.expectEqual(at + QStringLiteral(": sheet"), sheet, pose.sheet) &&
                        group.expectEqual(at + QStringLiteral(": frame"), frame, pose.frame);
        // The Part's windows and the player's timing agree.
        group.expectEqual(at + QStringLiteral(": scratching"), sheet == 0,
                          GoldenStretchTiming::isScratching(pose.time));
        // Stretching is expected only inside its window and only when the scratch does not win,
        // matching scheduled's priority.
        const bool stretching = std::fmod(pose.time, 300) >= 3.5 && std::fmod(pose.time, 300) < 5;
        group.expectEqual(at + QStringLiteral(": stretching"), stretching && sheet != 0,
                          GoldenStretchTiming::isStretching(pose.time));
        group.expect(!(GoldenStretchTiming::isScratching(pose.time) &&
                       GoldenStretchTiming::isStretching(pose.time)),
                     at + QStringLiteral(": windows"), QStringLiteral("not both"),
                     QStringLiteral("scratch and stretch"));
        // Placement is checked only for a correct pose whose frame has an offset. The y also
        // lowers the picture 5 points below its scaled offset.
        if (ok && sheet >= 0 && std::size_t(frame) < sheets[sheet]->offsets.size()) {
            // Whole pictures, 174 points, moved by their alignment offset.
            const QPointF offset = sheets[sheet]->offsets[std::size_t(frame)];
            const double k = 174.0 / 256;
            group.expectEqual(at + QStringLiteral(": size"), QSizeF(174, 174), pose.size);
            group.expectEqual(at + QStringLiteral(": position"),
                              QPointF(offset.x() * k, offset.y() * k - 5), pose.position);
        }
        // A scratch start is any move onto sheet 0, while a stretch start needs stretch frame 0
        // straight after rest. Starting previousSheet at rest lets a start at the very first pose
        // count.
        if (pose.sheet == 0 && previousSheet != 0) {
            scratches.push_back(pose.time);
        }
        if (pose.sheet == 2 && previousSheet == 1 && pose.frame == 0) {
            stretches.push_back(pose.time);
        }
        // Back to the wag's first frame when a scratch ends.
        if (previousSheet == 0 && pose.sheet != 0) {
            group.expect(pose.sheet == 1 && pose.frame == 0,
                         at + QStringLiteral(": after the scratch"), QStringLiteral("rest frame 0"),
                         QStringLiteral("sheet %1 frame %2").arg(pose.sheet).arg(pose.frame));
        }
        previousSheet = pose.sheet;
        // Stops the long pose loop once more than 40 failures are recorded, so one broken rule
        // does not flood the report.
        if (group.failures().size() > 40) {
            ++wrong;
            break;
        }
    }
    // Once per window over 480 s: scratches at 1.5, 181.5, 361.5 s,
    // stretches at 3.5 and 303.5 s.
    group.expect(scratches == std::vector<double>{1.5, 181.5, 361.5},
                 QStringLiteral("scratch starts"), QStringLiteral("1.5, 181.5, 361.5 s"),
                 QStringLiteral("%1 starts").arg(scratches.size()));
    group.expect(stretches == std::vector<double>{3.5, 303.5}, QStringLiteral("stretch starts"),
                 QStringLiteral("3.5, 303.5 s"), QStringLiteral("%1 starts").arg(stretches.size()));
    judgePauseReplay(seen.scene, group, 0);
    (void)wrong;
}

bool verifyScratchBehaviours() {
    const StudioChecks::ScratchObservations seen = StudioChecks::observeScratch();
    // Prints the stretch's recovery offsets before either report. Both groups then report,
    // silhouettes first, whatever the first one found.
    for (const QString& line : StudioChecks::recoveryLines(seen.stretch.offsets)) {
        std::printf("%s\n", line.toUtf8().constData());
    }
    std::fflush(stdout);
    CheckGroup silhouettes(StudioChecks::silhouettesLine);
    StudioChecks::judgeSilhouettes(seen, silhouettes);
    CheckGroup schedule(StudioChecks::scheduleLine);
    StudioChecks::judgeSchedule(seen, schedule);
    const bool first = silhouettes.report();
    return schedule.report() && first;
}

// ---------------------------------------------------------------- seated loop

const QString StudioChecks::seatedLine =
    QStringLiteral("PASS: 24 complete seated images, fixed canvas and anchor, loop, pause and "
                   "replay.");

namespace {

StudioChecks::SpritePose spritePose(double t, const stage::SpriteNode& sprite,
                                    const FrameList& frames) {
    StudioChecks::SpritePose pose;
    pose.time = t;
    pose.frame = GoldenRigProbe::frameNumber(frames, sprite.texture());
    pose.size = sprite.size();
    pose.position = sprite.position();
    pose.anchor = sprite.anchorPoint();
    // An absent texture records an empty picture size.
    pose.picture = sprite.texture() ? sprite.texture()->pixelSize() : QSize();
    return pose;
}

} // namespace

StudioChecks::SeatedObservations StudioChecks::observeSeated() {
    SeatedObservations seen;
    const FrameList& frames = GoldenSeatedArt::frames();
    for (const stage::TexturePtr& frame : frames) {
        seen.bounds.push_back(alphaBounds(frame));
        seen.sizes.push_back(frame->pixelSize());
    }
    GoldenSeatedScene scene(QSizeF(760, 360));
    // 96 shows cover 4 s at 24 per second, so a 24-frame loop should show each frame 4 times.
    for (int i = 0; i < 96; ++i) {
        scene.show(i / 24.0);
        seen.shows.push_back(spritePose(i / 24.0, *scene.puppy, frames));
    }
    // The pause drive starts on a fresh scene, independent of where the show loop left the first
    // one.
    GoldenSeatedScene paused(QSizeF(760, 360));
    seen.scene = pauseAndReplay(
        paused, [&] { return GoldenRigProbe::frameNumber(frames, paused.puppy->texture()); },
        [&] { paused.replay(); });
    return seen;
}

void StudioChecks::judgeSeated(const SeatedObservations& seen, CheckGroup& group) {
    group.expectEqual(QStringLiteral("seated pictures"), std::size_t(24), seen.sizes.size());
    for (std::size_t i = 0; i < seen.sizes.size(); ++i) {
        judgeWhole(group, QStringLiteral("seated picture %1").arg(i), seen.bounds[i],
                   seen.sizes[i]);
    }
    group.expectEqual(QStringLiteral("shows"), std::size_t(96), seen.shows.size());
    std::vector<int> times(24, 0);
    for (const SpritePose& show : seen.shows) {
        const QString at =
            QStringLiteral("show at ") + CheckGroup::text(show.time) + QStringLiteral(" s");
        // The loop wraps every 24 frames: the show at 1.25 s expects frame 30 % 24 = 6.
        const int frame = int(frameAt(show.time) % 24);
        if (group.expectEqual(at + QStringLiteral(": frame"), frame, show.frame)) {
            // Only matching frames are counted, so a wrong frame also breaks the even count below.
            ++times[std::size_t(frame)];
        }
        group.expectEqual(at + QStringLiteral(": size"), QSizeF(310, 310), show.size);
        // The sprite is anchored at its bottom centre, and x is the scene's middle, 380, moved
        // left by 52.7.
        group.expectEqual(at + QStringLiteral(": position"), QPointF(380 - 52.7, 25),
                          show.position);
        group.expectEqual(at + QStringLiteral(": anchor"), QPointF(0.5, 0), show.anchor);
    }
    group.expect(std::all_of(times.begin(), times.end(), [](int n) { return n == 4; }),
                 QStringLiteral("loop"), QStringLiteral("each frame 4 times"),
                 QStringLiteral("uneven"));
    judgePauseReplay(seen.scene, group, 0);
}

bool verifySeatedLoop() {
    CheckGroup group(StudioChecks::seatedLine);
    StudioChecks::judgeSeated(StudioChecks::observeSeated(), group);
    return group.report();
}

// ---------------------------------------------------------------- greeting

const QString StudioChecks::greetingLine =
    QStringLiteral("PASS: 24 intact greeting frames, jump lift, exact first-frame return and "
                   "seated anchor.");

StudioChecks::GreetingObservations StudioChecks::observeGreeting() {
    GreetingObservations seen;
    const FrameList& frames = GoldenGreetingArt::frames();
    for (const stage::TexturePtr& frame : frames) {
        seen.bounds.push_back(alphaBounds(frame));
        seen.sizes.push_back(frame->pixelSize());
    }
    GoldenGreetingScene scene(QSizeF(760, 360));
    // The drive's start and end, and the jump's peak between them.
    for (double t : {0.0, 0.9375, 3.0}) {
        scene.show(t);
        seen.shows.push_back(spritePose(t, *scene.puppy, frames));
    }
    return seen;
}

void StudioChecks::judgeGreeting(const GreetingObservations& seen, CheckGroup& group) {
    group.expectEqual(QStringLiteral("greeting frames"), std::size_t(24), seen.sizes.size());
    for (std::size_t i = 0; i < seen.sizes.size(); ++i) {
        judgeWhole(group, QStringLiteral("greeting frame %1").arg(i), seen.bounds[i],
                   seen.sizes[i]);
    }
    if (!group.expectEqual(QStringLiteral("shows"), std::size_t(3), seen.shows.size())) {
        return;
    }
    // 58 · sin(3.5π / 7) = 58 · sin(π / 2) = 58, the full lift expected at the peak show, so its
    // height is 32 + 58 = 90.
    const double peak = 58 * std::sin((10.5 - 7) * kPi / 7);
    const struct {
        int frame;
        double lift;
    } wanted[] = {{0, 0}, {10, peak}, {0, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        const SpritePose& show = seen.shows[i];
        const QString at =
            QStringLiteral("show at ") + CheckGroup::text(show.time) + QStringLiteral(" s");
        group.expectEqual(at + QStringLiteral(": frame"), wanted[i].frame, show.frame);
        // Each picture is drawn at 1.18 times the pixel size of the texture shown.
        group.expectEqual(at + QStringLiteral(": size"),
                          QSizeF(show.picture.width() * 1.18, show.picture.height() * 1.18),
                          show.size);
        group.expectEqual(at + QStringLiteral(": anchor"), QPointF(0.5, 0), show.anchor);
        group.expectNear(at + QStringLiteral(": x"), 380, show.position.x(), 1e-9);
        group.expectNear(at + QStringLiteral(": height"), 32 + wanted[i].lift, show.position.y(),
                         1e-9);
    }
    // Back on exactly the first picture, in exactly the first place.
    group.expectEqual(QStringLiteral("end: the first picture"), seen.shows[0].frame,
                      seen.shows[2].frame);
    group.expectEqual(QStringLiteral("end: the first place"), seen.shows[0].position,
                      seen.shows[2].position);
}

bool verifyGreeting() {
    CheckGroup group(StudioChecks::greetingLine);
    StudioChecks::judgeGreeting(StudioChecks::observeGreeting(), group);
    return group.report();
}

// ---------------------------------------------------------------- walk

const QString StudioChecks::gaitLine =
    QStringLiteral("PASS: all four legs lift, phased gait, planted paws hold world position, "
                   "body/head/ear/tail channels.");
const QString StudioChecks::walkLine =
    QStringLiteral("PASS: walking assets, bounded continuous travel, distance-driven stepping, "
                   "stopping, pause and replay.");

namespace {

StudioChecks::GaitPose gaitPose(const GoldenWalkingRig& rig, double d, double t, double s) {
    StudioChecks::GaitPose pose;
    pose.distance = d;
    pose.time = t;
    pose.stop = s;
    // Copies at most four contacts; with fewer, the rest keep their defaults.
    for (std::size_t i = 0; i < 4 && i < rig.contacts.size(); ++i) {
        pose.contacts[i] = rig.contacts[i];
    }
    for (std::size_t i = 0; i < 4; ++i) {
        pose.paws[i] = rig.paws[i]->position();
        pose.pawTurns[i] = rig.paws[i]->zRotation();
    }
    pose.torso = rig.torso->position();
    pose.torsoTurn = rig.torso->zRotation();
    pose.head = rig.head->position();
    pose.headTurn = rig.head->zRotation();
    pose.earTurns = {rig.ears[0]->zRotation(), rig.ears[1]->zRotation()};
    pose.tail = rig.tail->position();
    pose.tailTurn = rig.tail->zRotation();
    pose.rig = rig.position();
    return pose;
}

// Where the gait puts leg i's paw at distance d, and whether it stands.
std::pair<bool, QPointF> gaitPaw(int leg, double d) {
    static constexpr double phases[] = {0.25, 0.75, 0, 0.5};
    static const QPointF rests[] = {{-48, 9}, {-27, 15}, {57, 9}, {75, 15}};
    // One step cycle spans 54 points of distance, offset per leg by its phase. A paw stands for
    // the first 72% of its cycle, sliding linearly from rest x − 19.44 to rest x + 19.44, one
    // point per point of distance.
    const double c = d / 54 + phases[leg];
    const double u = c - std::trunc(c);
    double k = 0;
    double y = rests[leg].y();
    if (u < 0.72) {
        k = u - 0.36;
    } else {
        // In the air, the paw swings back with a smoothstep and rises by 18 sin²(πh). Leg 3 at d =
        // 19.44 has u = 0.86, h = 0.5 and k = 0, which puts the paw at (75, 33).
        const double h = (u - 0.72) / 0.28;
        k = 0.36 - 0.72 * h * h * (3 - 2 * h);
        y += 18 * std::pow(std::sin(kPi * h), 2);
    }
    return {u < 0.72, QPointF(rests[leg].x() + 54 * k, y)};
}

void judgeGaitPose(CheckGroup& group, const StudioChecks::GaitPose& pose, const QString& at) {
    // p is the phase of the 54-point cycle in radians; bob = 1.3 sin 2p rises and falls twice per
    // cycle.
    const double p = 2 * kPi * pose.distance / 54;
    const double bob = 1.3 * std::sin(2 * p);
    for (int leg = 0; leg < 4; ++leg) {
        const auto [planted, point] = gaitPaw(leg, pose.distance);
        const GoldenPawPose& contact = pose.contacts[std::size_t(leg)];
        group.expectEqual(at + QStringLiteral(": leg %1 planted").arg(leg), planted,
                          contact.planted);
        group.expectNear(at + QStringLiteral(": leg %1 paw x").arg(leg), point.x(),
                         contact.point.x(), 1e-9);
        group.expectNear(at + QStringLiteral(": leg %1 paw y").arg(leg), point.y(),
                         contact.point.y(), 1e-9);
    }
    // The channels: body, head and ears with the distance, the tail with the time too.
    group.expectNear(at + QStringLiteral(": torso x"), 9 + 0.8 * std::sin(p), pose.torso.x(), 1e-9);
    group.expectNear(at + QStringLiteral(": torso y"), 103 + bob, pose.torso.y(), 1e-9);
    group.expectNear(at + QStringLiteral(": torso turn"), 0.012 * std::sin(p), pose.torsoTurn,
                     1e-9);
    group.expectNear(at + QStringLiteral(": head x"), -61 + 0.8 * std::sin(p + 0.4), pose.head.x(),
                     1e-9);
    group.expectNear(at + QStringLiteral(": head y"), 149 + 0.65 * bob, pose.head.y(), 1e-9);
    group.expectNear(at + QStringLiteral(": head turn"), 0.016 * std::sin(p + 0.5), pose.headTurn,
                     1e-9);
    group.expectNear(at + QStringLiteral(": ear 0 turn"), 0.07 * std::sin(p + 0.4),
                     pose.earTurns[0], 1e-9);
    group.expectNear(at + QStringLiteral(": ear 1 turn"), 0.06 * std::sin(p + 0.9),
                     pose.earTurns[1], 1e-9);
    group.expectNear(at + QStringLiteral(": tail y"), 102 + bob, pose.tail.y(), 1e-9);
    // The tail's turn adds a time-driven wag, 0.19 sin(4.8 t), to the distance-driven sway, so it
    // moves even when the distance does not.
    group.expectNear(at + QStringLiteral(": tail turn"),
                     0.19 * std::sin(4.8 * pose.time) + 0.035 * std::sin(p), pose.tailTurn, 1e-9);
}

} // namespace

StudioChecks::GaitObservations StudioChecks::observeGait() {
    GaitObservations seen;
    GoldenWalkingRig rig;
    for (int n = 0; n <= 96; ++n) {
        // Covers one full cycle: 97 poses from distance 0 to 54 in steps of 0.5625, at 24 per
        // second over 4 s.
        const double d = n / 96.0 * 54;
        rig.pose(d, n / 24.0, 0);
        // Keeps a running minimum of contacts per pose, so the judge's expected 4 fails if any
        // pose had fewer.
        seen.contactsPerPose = std::min(seen.contactsPerPose, int(rig.contacts.size()));
        seen.poses.push_back(gaitPose(rig, d, n / 24.0, 0));
    }
    return seen;
}

void StudioChecks::judgeGait(const GaitObservations& seen, CheckGroup& group) {
    group.expectEqual(QStringLiteral("gait poses"), std::size_t(97), seen.poses.size());
    group.expectEqual(QStringLiteral("paw contacts a pose"), 4, seen.contactsPerPose);
    std::array<bool, 4> lifted{};
    for (std::size_t n = 0; n < seen.poses.size(); ++n) {
        const GaitPose& pose = seen.poses[n];
        const QString at = QStringLiteral("gait pose %1").arg(n);
        judgeGaitPose(group, pose, at);
        for (std::size_t leg = 0; leg < 4; ++leg) {
            // Walking, the paw stands where the gait puts it; in the air it rises.
            group.expectEqual(at + QStringLiteral(": leg %1 paw").arg(leg),
                              pose.contacts[leg].point, pose.paws[leg]);
            static constexpr double restY[] = {9, 15, 9, 15};
            // A leg counts as lifted only when its contact is in the air and its paw is more than
            // 1 point above rest y. Each leg must manage this at least once over the cycle.
            lifted[leg] =
                lifted[leg] || (!pose.contacts[leg].planted && pose.paws[leg].y() > restY[leg] + 1);
            // A planted paw keeps its place on the ground as the rig moves
            // left by the distance.
            if (n > 0 && pose.contacts[leg].planted && seen.poses[n - 1].contacts[leg].planted) {
                const GaitPose& before = seen.poses[n - 1];
                // Between neighbouring poses the distance grows by 0.5625, so a paw planted in
                // both must also move 0.5625 in x.
                group.expectNear(at + QStringLiteral(": leg %1 planted paw on the ground").arg(leg),
                                 before.paws[leg].x() - before.distance,
                                 pose.paws[leg].x() - pose.distance, 1e-9);
            }
        }
        // Stops after more than 40 failures, as the schedule judge does.
        if (group.failures().size() > 40) {
            return;
        }
    }
    for (std::size_t leg = 0; leg < 4; ++leg) {
        group.expectEqual(QStringLiteral("leg %1 lifts").arg(leg), true, lifted[leg]);
    }
}

bool verifyWalkingGait() {
    CheckGroup group(StudioChecks::gaitLine);
    StudioChecks::judgeGait(StudioChecks::observeGait(), group);
    return group.report();
}

StudioChecks::WalkObservations StudioChecks::observeWalk() {
    WalkObservations seen;
    seen.parts = int(GoldenWalkingParts::textures().size());
    seen.walkFrames = int(GoldenWalkArt::frames().size());
    GoldenWalkScene scene(QSizeF(800, 380));
    seen.width = 800;
    // Records 157 shows from 0 to 6.5 s at 24 per second. Each pose's distance is recorded as 0,
    // and the judge sets the expected one.
    for (int i = 0; i <= 156; ++i) {
        const double t = i / 24.0;
        scene.show(t);
        seen.shows.push_back(gaitPose(*scene.puppy, 0, t, 0));
    }
    GoldenWalkScene paused(QSizeF(800, 380));
    seen.scene = pauseAndReplay(
        paused, [&] { return int(std::lround(paused.puppy->position().x())); },
        [&] { paused.replay(); });
    return seen;
}

void StudioChecks::judgeWalk(const WalkObservations& seen, CheckGroup& group) {
    group.expectEqual(QStringLiteral("walking parts"), 8, seen.parts);
    group.expectEqual(QStringLiteral("walk frames"), 8, seen.walkFrames);
    const double w = seen.width;
    // Counts whole step cycles that fit in 41% of the width. For 800, round(328 / 54) = 6, a
    // travel of 324 points from x 608 to 284.
    const double cycles = std::round(w * 0.41 / 54);
    double previousX = 0.76 * w;
    for (std::size_t i = 0; i < seen.shows.size(); ++i) {
        const GaitPose& show = seen.shows[i];
        const double t = show.time;
        const QString at = QStringLiteral("walk at ") + CheckGroup::text(t) + QStringLiteral(" s");
        // Travel eases in over 0.6 to 5.6 s, and the stop blend eases from 5.6 to 6.2 s.
        const double travel = cycles * 54 * smooth((t - 0.6) / 5);
        const double stop = smooth((t - 5.6) / 0.6);
        // The rig travels left, eased, within the scene.
        group.expectNear(at + QStringLiteral(": x"), 0.76 * w - travel, show.rig.x(), 1e-9);
        group.expectNear(at + QStringLiteral(": y"), 42, show.rig.y(), 0);
        group.expect(show.rig.x() >= 0 && show.rig.x() <= w, at + QStringLiteral(": in the scene"),
                     QStringLiteral("0 to ") + CheckGroup::text(w), CheckGroup::text(show.rig.x()));
        // Smoothstep's slope is at most 1.5, so one 1/24 s frame moves at most 1.5 · 324 / 5 / 24
        // = 4.05 points in an 800-wide scene.
        group.expect(show.rig.x() <= previousX &&
                         previousX - show.rig.x() <= 1.5 * 54 * cycles / 5 / 24 + 1e-9,
                     at + QStringLiteral(": step"), QStringLiteral("a small step left"),
                     CheckGroup::text(previousX - show.rig.x()));
        previousX = show.rig.x();
        // The gait follows the distance travelled, the paws blend home at the stop.
        GaitPose expected = show;
        // The copy keeps the recorded channels and contacts but takes the eased travel as its
        // distance, so judgeGaitPose checks them against the distance actually walked.
        expected.distance = travel;
        judgeGaitPose(group, expected, at);
        static const QPointF rests[] = {{-48, 9}, {-27, 15}, {57, 9}, {75, 15}};
        for (std::size_t leg = 0; leg < 4; ++leg) {
            const QPointF gait = show.contacts[leg].point;
            // At the stop the paws blend from the gait's contact points to their rests: stop 0
            // keeps the gait, and stop 1 is the rest pose.
            const QPointF target = rests[leg] * stop + gait * (1 - stop);
            group.expectNear(at + QStringLiteral(": leg %1 paw x").arg(leg), target.x(),
                             show.paws[leg].x(), 1e-9);
            group.expectNear(at + QStringLiteral(": leg %1 paw y").arg(leg), target.y(),
                             show.paws[leg].y(), 1e-9);
        }
        if (group.failures().size() > 40) {
            return;
        }
    }
    if (!seen.shows.empty()) {
        // By 6.5 s the full travel, 324 points for an 800-wide scene, must be done.
        group.expectNear(QStringLiteral("walk at 6.5 s: travelled"), cycles * 54,
                         0.76 * w - seen.shows.back().rig.x(), 1e-9);
    }
    // Replay expects the rig's start x, lround(0.76 · 800) = 608.
    judgePauseReplay(seen.scene, group, std::lround(0.76 * w));
}

bool verifyWalk() {
    // The gait check runs first, and both results count.
    const bool gait = verifyWalkingGait();
    CheckGroup group(StudioChecks::walkLine);
    StudioChecks::judgeWalk(StudioChecks::observeWalk(), group);
    return group.report() && gait;
}
