/*
 * Turns the named colours into concrete greys for a light or a dark scheme, and packs them into a
 * QPalette that widgets carry. A widget's scheme is read back from the lightness of its palette's
 * Window colour. As a result, a subtree that was given palette(dark) reports dark to every colour
 * lookup inside it. followAppearance reapplies the palette to a root, and to the popup classes,
 * whenever the desktop appearance signals a change.
 */
#include "home/HomePalette.h"

#include "platform/desktop/Appearance.h"

#include <QApplication>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

namespace {

QColor white(double level, double alpha = 1.0) {
    // A grey from 0 (black) to 1 (white) at an alpha.
    return QColor::fromRgbF(float(level), float(level), float(level), float(alpha));
}

QColor label(HomePalette::Scheme scheme, double alpha) {
    // Label colours are white in the dark scheme and black in the light one; primary and secondary
    // differ only in alpha, 0.85 against 0.5.
    return scheme == HomePalette::Scheme::dark ? white(1.0, alpha) : white(0.0, alpha);
}

constexpr double labelOpacity = 0.85;
constexpr double secondaryOpacity = 0.5;

} // namespace

QColor HomePalette::color(Color color, Scheme scheme) {
    const bool dark = scheme == Scheme::dark;
    switch (color) {
    case Color::text:
    case Color::ink:
        return label(scheme, labelOpacity);
    case Color::pageBackground:
        return white(dark ? 0.09 : 0.98);
    case Color::cardFill:
        return white(dark ? 0.15 : 1.0);
    case Color::onInk:
        return white(dark ? 0.06 : 1.0);
    case Color::softFill:
        return white(dark ? 0.2 : 0.93);
    case Color::mutedFill:
        return white(dark ? 0.2 : 0.92);
    case Color::panelFill:
        return white(dark ? 0.18 : 0.94);
    }
    // Reached only for a value outside the enum, giving a mid grey.
    return white(0.5);
}

QColor HomePalette::color(Color c, const QWidget* widget) {
    return color(c, scheme(widget));
}

QColor HomePalette::secondary(Scheme scheme) {
    return label(scheme, secondaryOpacity);
}

QColor HomePalette::secondary(const QWidget* widget) {
    return secondary(scheme(widget));
}

HomePalette::Scheme HomePalette::scheme(const QWidget* widget) {
    // A null widget has no palette to read, so the desktop appearance decides.
    if (!widget) {
        return appearance();
    }
    // Round trip: palette(dark) sets Window to 0.09, which is below 0.5 and reads back as dark;
    // palette(light) sets it to 0.98, which reads back as light.
    return widget->palette().color(QPalette::Window).lightnessF() < 0.5 ? Scheme::dark
                                                                        : Scheme::light;
}

HomePalette::Scheme HomePalette::appearance() {
    return desktop::Appearance::shared().isDark() ? Scheme::dark : Scheme::light;
}

QPalette HomePalette::palette(Scheme scheme) {
    QPalette p;
    const QColor background = color(Color::pageBackground, scheme);
    const QColor text = color(Color::text, scheme);
    const QColor second = secondary(scheme);
    // All three groups get the same colours, so an inactive window looks like an active one; the
    // disabled text roles are overridden after the loop.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, background);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::PlaceholderText, second);
        p.setColor(group, QPalette::Base, color(Color::cardFill, scheme));
        p.setColor(group, QPalette::AlternateBase, color(Color::softFill, scheme));
        p.setColor(group, QPalette::Button, color(Color::softFill, scheme));
        p.setColor(group, QPalette::Light, color(Color::cardFill, scheme));
        p.setColor(group, QPalette::Midlight, color(Color::panelFill, scheme));
        p.setColor(group, QPalette::Mid, color(Color::mutedFill, scheme));
        p.setColor(group, QPalette::Dark, second);
        p.setColor(group, QPalette::Shadow, white(0.0, 0.3));
        p.setColor(group, QPalette::ToolTipBase, color(Color::cardFill, scheme));
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::Highlight, QColor::fromRgbF(0.0f, 0.48f, 1.0f));
        p.setColor(group, QPalette::HighlightedText, white(1.0));
    }
    // Disabled text takes the secondary colour, which is black at 0.5 in the light scheme.
    p.setColor(QPalette::Disabled, QPalette::WindowText, second);
    p.setColor(QPalette::Disabled, QPalette::Text, second);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, second);
    return p;
}

namespace {

// Menus, the menu bar and tooltips take no colours from the window they
// belong to (menus and tooltips are windows of their own, the menu bar
// belongs to the window around the view): their classes get the palette.
void colourPopups(HomePalette::Scheme scheme) {
    const QPalette palette = HomePalette::palette(scheme);
    QToolTip::setPalette(palette);
    QApplication::setPalette(palette, "QMenuBar");
    QApplication::setPalette(palette, "QMenu");
}

} // namespace

void HomePalette::followAppearance(QWidget* root) {
    root->setPalette(palette(appearance()));
    colourPopups(appearance());
    // root is the connection's context, so the connection ends with root; the guard also checks
    // that root still exists when the lambda runs.
    QPointer<QWidget> guarded(root);
    QObject::connect(&desktop::Appearance::shared(), &desktop::Appearance::changed, root,
                     [guarded] {
                         if (guarded) {
                             guarded->setPalette(palette(appearance()));
                             colourPopups(appearance());
                         }
                     });
}

void HomePalette::force(QWidget* subtree, Scheme scheme) {
    // Every role of this palette is set explicitly on the subtree, so a palette that
    // followAppearance later gives an ancestor does not override it.
    subtree->setPalette(palette(scheme));
}

QColor HomePalette::withOpacity(QColor color, double opacity) {
    // Alpha is multiplied, not replaced: a colour at 0.85 with opacity 0.5 ends at 0.425.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}
