/*
 * Pairs each studio picture's file name, relative to the resource folder's root, with the function
 * that draws it. The list is built once, as a function-local static on the first call, and every
 * later call returns a reference to that same list.
 */
#include "StudioArt.h"

#include "IdleSheets.h"
#include "PortraitLayers.h"
#include "RestStills.h"
#include "WalkArt.h"

const std::vector<StudioArt::Picture>& StudioArt::all() {
    // IdleSheets::seated is called elsewhere with a bool argument, so here it is wrapped in a
    // lambda; this gives the no-argument call that std::function<QImage()> needs, while the other
    // entries bind their functions directly.
    static const std::vector<Picture> list = {
        {"GoldenRestMaster.png", RestStills::master},
        {"GoldenRestBlink.png", RestStills::blink},
        {"GoldenPuppySeated-v2.png", [] { return IdleSheets::seated(); }},
        {"GoldenPuppyRest.png", IdleSheets::rest},
        {"GoldenPuppyScratch.png", IdleSheets::scratch},
        {"GoldenPuppyStretch.png", IdleSheets::stretch},
        {"GoldenPuppyGreeting.png", IdleSheets::greeting},
        {"GoldenPuppyWalkParts.png", WalkArt::parts},
        {"GoldenPuppyLayers-collar.png", PortraitLayers::picture},
    };
    return list;
}
