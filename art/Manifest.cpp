/*
 * Builds, once, a static list of every asset the program expects, with its type, frame count and
 * three size numbers. The list covers the puppy movies, a feeding PNG sequence, reference and room
 * pictures, the puppy sheets, walk art and avatars. The kitten entries are generated from
 * KittenClips::actions(), so adding an action adds its movie and its flow sequence here
 * automatically.
 */
#include "Manifest.h"

#include "KittenClips.h"

const std::vector<Manifest::Entry>& Manifest::entries() {
    static const std::vector<Entry> list = [] {
        using T = Type;
        std::vector<Entry> e;
        // Every puppy movie shares the fourth value 760 and differs only in frames and the
        // minH/maxH pair.
        auto puppy = [&](const char* name, int frames, int minH, int maxH) {
            e.push_back(
                {QString("PuppyVideo/%1.mov").arg(name), T::Movie, frames, 760, minH, maxH});
        };
        puppy("idle", 120, 360, 360);
        puppy("sleep", 120, 1, 360);
        puppy("excited", 192, 361, 512);
        for (const char* n : {"petting", "grooming", "treat", "water", "fetch", "fetch-alternate",
                              "hungry", "roll", "bubbles", "sniff-aligned"}) {
            puppy(n, 192, 1, 512);
        }
        puppy("self-play", 168, 1, 512);
        // %03d is replaced by a three-digit frame number, for example feed_000.png.
        e.push_back({"GoldenFeedingContinuous/feed_%03d.png", T::Sequence, 241, 760, 1, 512});
        e.push_back({"GoldenReferenceSeated.png", T::Picture, 1, 528, 352, 352});
        e.push_back({"PuppyVideo/butterfly.mov", T::Movie, 192, 0, 0, 0, true});
        const int n = KittenClips::kSize;
        e.push_back({"PuppyVideo/kitten-idle.mov", T::Movie, 120, n, n, n, true});
        // These paths are built the same way as the file names in KittenClips::scripts(), so they
        // match as long as both read a.movie.
        for (const auto& a : KittenClips::actions()) {
            e.push_back({"PuppyVideo/" + a.movie + ".mov", T::Movie, a.frames, n, n, n, true});
        }
        // One 119-frame flow sequence per action, taken from that action's flow folder.
        for (const auto& a : KittenClips::actions()) {
            e.push_back(
                {"PuppyVideo/" + a.flowFolder + "/flow-%03d.png", T::Sequence, 119, 256, 128, 128});
        }
        e.push_back({"ShopProducts.png", T::Picture, 1, 0, 0, 0});
        e.push_back({"FreshWater.png", T::Picture, 1, 0, 0, 0});
        e.push_back({"FennowLogo.png", T::Picture, 1, 0, 0, 0, true});
        e.push_back({"PetPortraits-v2.png", T::Picture, 1, 0, 0, 0});
        e.push_back({"Rooms/day.jpg", T::Picture, 1, 2360, 1700, 1700});
        for (const char* r :
             {"Rooms/night.png", "Rooms/kitten-day.png", "Rooms/kitten-night.png"}) {
            e.push_back({r, T::Picture, 1, 2360, 1700, 1700});
        }
        e.push_back({"GoldenRestMaster.png", T::Picture, 1, 768, 512, 512});
        e.push_back({"GoldenRestBlink.png", T::Picture, 1, 768, 512, 512});
        for (const char* sheet :
             {"GoldenPuppySeated-v2.png", "GoldenPuppyRest.png", "GoldenPuppyScratch.png",
              "GoldenPuppyStretch.png", "GoldenPuppyGreeting.png"}) {
            e.push_back({sheet, T::Picture, 1, 1024, 1536, 1536});
        }
        e.push_back({"GoldenPuppyWalkParts.png", T::Picture, 1, 1400, 820, 820});
        for (const char* walk :
             {"GoldenPuppyWalk.png", "GoldenWalkFlowForward.png", "GoldenWalkFlowBackward.png"}) {
            e.push_back({walk, T::Picture, 1, 1536, 768, 768});
        }
        e.push_back({"GoldenPuppyLayers-collar.png", T::Picture, 1, 1600, 1000, 1000});
        e.push_back({"Rooms/puppy-avatar.png", T::Picture, 1, 92, 92, 92});
        e.push_back({"Rooms/kitten-avatar.png", T::Picture, 1, 92, 92, 92});
        return e;
    }();
    return list;
}
