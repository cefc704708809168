#pragma once

#include <QColor>
#include <QString>

// Colours and shape choices of one pet breed for the puppet.
struct PetStyle {
    bool cat = false;
    QColor coat;
    QColor coatShade; // darker coat for far limbs, ears and stripes
    QColor outline;
    QColor cream; // muzzle, chest, paws
    QColor nose;
    QColor iris;
    QColor tongue{240, 112, 128};
    QColor innerEar{238, 160, 160};
    bool stripes = false;
    bool floppyEars = true;
    bool pointed = false; // dark face, ears, paws and tail (siamese, ragdoll)
    bool fluffy = false;  // cheek tufts and a plume tail
    bool creamChest = true;
    bool earSpot = false; // beagle-like dark saddle on the back of the head
    // Eyes in head units: centre distance from the face's middle, half-width, height to
    // width.
    double eyeSpread = 30;
    double eyeSize = 14.5;
    double eyeAspect = 1.12;
    double eyeHeight = 12; // above the head's centre
    double headScale = 1.16;
    double earSpread = 62;     // floppy ears hang from this far either side of the head's centre
    bool farEarBehind = false; // a turned head's far floppy ear hangs behind it
    // The fur round each eye in the coat's own flat shade, fading into the head's shading:
    // a lid filled with the fur from above the eye then matches the fur round it.
    bool flatFurRoundEyes = false;
    QColor collar; // a collar round the neck when valid

    static PetStyle golden();
    static PetStyle tabby();
    // Portrait styles of the breed table; unknown ids give the golden puppy.
    static PetStyle breed(const QString& id);
};
