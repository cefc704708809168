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

    static PetStyle golden();
    static PetStyle tabby();
    // Portrait styles of the breed table; unknown ids give the golden puppy.
    static PetStyle breed(const QString& id);
};
