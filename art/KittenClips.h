#pragma once

#include "ClipScript.h"

#include <vector>

// Doodle's clips: square movies of N x N pixels with the kitten's root at the bottom
// centre, 0.166 N above the bottom edge (the sprite's ground line).
class KittenClips {
public:
    static constexpr int kSize = 512;
    static constexpr int kIdleLoop = 119;

    struct Action {
        int kind;      // 0 scratch ... 8 sleep
        QString movie; // file name in PuppyVideo
        QString flowFolder;
        int frames;
        int rephaseFrame; // -1: never
        int idleAtRephase;
        int entryIdle; // the idle frame automatic actions start from
    };
    static const std::vector<Action>& actions();

    static Pose seated();
    static Pose idle(double f);
    // scale: picture pixels per puppet unit (sets the kitten's visible height).
    static std::vector<ClipScript> scripts(double scale);
    static double groundPixels() { return 42.51322884012539 / 255.71577847439917 * kSize; }
};
