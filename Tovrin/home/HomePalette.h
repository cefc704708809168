#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// The Home window's named colours. Two are the primary label colour under two
// names; the others are greys with one white level for the light appearance
// and one for the dark.
//
// Colours are resolved per widget subtree: a widget's scheme is the one its
// palette carries. followAppearance() keeps a window's palette on the
// desktop's appearance; force() pins a subtree (the sidebar, the companion
// layout over the room) to one scheme whatever the appearance. Widgets that
// paint themselves ask for their colours at paint time, so a switch of the
// appearance repaints them in the new colours.
class HomePalette {
public:
    HomePalette() = delete;

    enum class Color {
        text,
        ink,
        pageBackground,
        cardFill,
        onInk,
        softFill,
        mutedFill,
        panelFill,
    };
    enum class Scheme { light, dark };

    static QColor color(Color color, Scheme scheme);
    static QColor color(Color color, const QWidget* widget);
    // The secondary label colour: black or white at 0.5.
    static QColor secondary(Scheme scheme);
    static QColor secondary(const QWidget* widget);

    // The scheme a widget is drawn in.
    static Scheme scheme(const QWidget* widget);
    // The desktop's appearance now (the portal's colour scheme, else the
    // application palette's lightness).
    static Scheme appearance();

    // The palette a subtree in this scheme carries: Window is the page
    // background, WindowText and Text the label colour, PlaceholderText the
    // secondary label colour.
    static QPalette palette(Scheme scheme);
    // Gives `root` the palette of the desktop's appearance and keeps it
    // there, and with it the application's menus, menu bars and tooltips.
    static void followAppearance(QWidget* root);
    // Draws `subtree` in `scheme` whatever the appearance.
    static void force(QWidget* subtree, Scheme scheme);

    // A colour at an opacity (its own alpha multiplied).
    static QColor withOpacity(QColor color, double opacity);
};
