/*
 * Lists the studio pages once, in a function-local static built on the first call, so every caller
 * sees the same vector in the same order; each entry makes a fresh page on demand.
 */
#include "studio/StudioPages.h"

#include "studio/GoldenFoodStudio.h"
#include "studio/GoldenFullBodyStudio.h"
#include "studio/GoldenGreetingStudio.h"
#include "studio/GoldenPuppyStudio.h"
#include "studio/GoldenReferenceStudio.h"
#include "studio/GoldenRest120Studio.h"
#include "studio/GoldenScratchStudio.h"
#include "studio/GoldenSeatedStudio.h"
#include "studio/GoldenWalkStudio.h"

namespace {

// Each call of `make` builds a new default-constructed page that the caller takes; the name is
// read as Latin-1, the title as UTF-8.
template <class Page> StudioPageEntry entry(const char* name, const char* title) {
    return {QString::fromLatin1(name), QString::fromUtf8(title), [] { return new Page(); }};
}

} // namespace

const std::vector<StudioPageEntry>& studioPages() {
    static const std::vector<StudioPageEntry> pages{
        entry<GoldenFoodStudio>("GoldenFoodStudio", "Feeding"),
        entry<GoldenReferenceStudio>("GoldenReferenceStudio", "Reference puppy"),
        entry<GoldenRest120Studio>("GoldenRest120Studio", "Rest loop"),
        entry<GoldenSeatedStudio>("GoldenSeatedStudio", "Seated loop"),
        entry<GoldenScratchStudio>("GoldenScratchStudio", "Scratch and stretch"),
        entry<GoldenWalkStudio>("GoldenWalkStudio", "Walk"),
        entry<GoldenGreetingStudio>("GoldenGreetingStudio", "Greeting"),
        entry<GoldenFullBodyStudio>("GoldenFullBodyStudio", "Full-body stretch"),
        entry<GoldenPuppyStudio>("GoldenPuppyStudio", "Puppy portrait"),
    };
    return pages;
}
