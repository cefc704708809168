/*
 * Builds the breed palettes. dogBase and catBase derive a full style from one coat colour, and
 * golden, tabby and breed start from one of them and overwrite only what a breed changes. Later
 * assignments win, so an override must come after the base call that sets the same field.
 */
#include "PetStyle.h"

namespace {
QColor rgbf(double r, double g, double b) {
    return QColor::fromRgbF(float(r), float(g), float(b));
}
// Blends each RGB channel linearly from a to b by t (0 gives a, 1 gives b); alpha is not carried
// over, so the result is opaque. For example, red 0.92 toward black at 0.14 gives 0.92 × 0.86 =
// 0.79.
QColor toward(const QColor& a, const QColor& b, double t) {
    return rgbf(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                a.blueF() + (b.blueF() - a.blueF()) * t);
}
PetStyle dogBase(QColor coat) {
    PetStyle s;
    s.cat = false;
    s.coat = coat;
    s.coatShade = toward(coat, Qt::black, 0.18);
    s.outline = toward(coat, Qt::black, 0.62);
    s.cream = rgbf(1.0, 0.91, 0.76);
    s.nose = QColor(42, 30, 28);
    s.iris = QColor(70, 42, 24);
    return s;
}
// Starts from the dog palette, so shade and outline still follow the coat, then replaces the cat
// fields; cream here is derived from the coat instead of being fixed.
PetStyle catBase(QColor coat) {
    PetStyle s = dogBase(coat);
    s.cat = true;
    s.floppyEars = false;
    s.nose = QColor(238, 146, 158);
    s.iris = QColor(112, 184, 72);
    s.cream = toward(coat, Qt::white, 0.6);
    s.eyeSpread = 31;
    s.eyeSize = 15.5;
    s.headScale = 1.08;
    return s;
}
} // namespace

PetStyle PetStyle::golden() {
    PetStyle s = dogBase(rgbf(0.92, 0.63, 0.27));
    s.coatShade = toward(s.coat, Qt::black, 0.14);
    return s;
}

PetStyle PetStyle::tabby() {
    PetStyle s = catBase(QColor(152, 153, 162));
    s.coatShade = QColor(96, 97, 108);
    s.outline = QColor(62, 62, 72);
    s.cream = QColor(236, 233, 228);
    s.stripes = true;
    return s;
}

// Ids are compared exactly and case-sensitively; any id not listed falls through to golden at the
// end.
PetStyle PetStyle::breed(const QString& id) {
    if (id == "tabby") {
        return tabby();
    }
    if (id == "labrador") {
        PetStyle s = dogBase(rgbf(0.36, 0.20, 0.13));
        s.creamChest = false;
        s.cream = toward(s.coat, Qt::white, 0.25);
        s.iris = QColor(110, 66, 30);
        return s;
    }
    if (id == "beagle") {
        PetStyle s = dogBase(rgbf(0.68, 0.39, 0.17));
        s.cream = rgbf(0.95, 0.94, 0.89);
        s.earSpot = true;
        return s;
    }
    if (id == "corgi") {
        PetStyle s = dogBase(rgbf(0.88, 0.49, 0.18));
        s.floppyEars = false;
        s.cream = rgbf(0.95, 0.94, 0.89);
        return s;
    }
    if (id == "shihtzu") {
        PetStyle s = dogBase(rgbf(0.78, 0.64, 0.48));
        s.fluffy = true;
        return s;
    }
    if (id == "persian") {
        PetStyle s = catBase(rgbf(0.95, 0.94, 0.89));
        s.fluffy = true;
        s.iris = QColor(214, 146, 48);
        s.cream = rgbf(1.0, 0.98, 0.95);
        return s;
    }
    if (id == "british") {
        PetStyle s = catBase(rgbf(0.48, 0.53, 0.60));
        s.creamChest = false;
        s.iris = QColor(222, 152, 40);
        return s;
    }
    // Both ids share one pointed palette and differ only in fluffy, which is true for ragdoll
    // alone.
    if (id == "siamese" || id == "ragdoll") {
        PetStyle s = catBase(rgbf(1.0, 0.88, 0.68));
        s.coatShade = rgbf(0.36, 0.20, 0.13);
        s.pointed = true;
        s.iris = QColor(80, 150, 230);
        s.cream = rgbf(1.0, 0.95, 0.86);
        s.fluffy = id == "ragdoll";
        return s;
    }
    if (id == "mainecoon") {
        PetStyle s = catBase(rgbf(0.53, 0.37, 0.23));
        s.fluffy = true;
        s.stripes = true;
        s.coatShade = toward(s.coat, Qt::black, 0.35);
        return s;
    }
    return golden();
}
