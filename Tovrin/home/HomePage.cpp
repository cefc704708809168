/*
 * Maps each of the eight page values to a title and a symbol name. The title doubles as the raw
 * value used for lookup and hashing. Two static lists fix the full case order and the four pages
 * the sidebar shows. fromRawValue walks the full list, so only an exact title finds a page.
 */
#include "home/HomePage.h"

#include <QHash>

QString HomePage::rawValue() const {
    switch (value_) {
    case pet:
        return QStringLiteral("Home");
    case kitchen:
        return QStringLiteral("Pantry");
    case shop:
        return QStringLiteral("Shop");
    case inventory:
        return QStringLiteral("My things");
    case adopt:
        return QStringLiteral("Adopt a pet");
    case memories:
        return QStringLiteral("Memories");
    case studio:
        return QStringLiteral("Puppy studio");
    case settings:
        return QStringLiteral("Settings");
    }
    // Reached only for a value outside the enum. The empty string it returns matches none of the
    // titles fromRawValue compares against.
    return {};
}

std::optional<HomePage> HomePage::fromRawValue(const QString& title) {
    for (const HomePage page : allCases()) {
        if (page.rawValue() == title) {
            return page;
        }
    }
    return std::nullopt;
}

const QList<HomePage>& HomePage::allCases() {
    static const QList<HomePage> pages{pet,   kitchen,  shop,   inventory,
                                       adopt, memories, studio, settings};
    return pages;
}

const QList<HomePage>& HomePage::sidebarPages() {
    static const QList<HomePage> pages{pet, kitchen, adopt, settings};
    return pages;
}

QString HomePage::icon() const {
    switch (value_) {
    case pet:
        return QStringLiteral("house.fill");
    case kitchen:
        return QStringLiteral("bag");
    case shop:
        return QStringLiteral("bag.fill");
    case inventory:
        return QStringLiteral("square.grid.2x2.fill");
    case adopt:
        return QStringLiteral("heart.fill");
    case memories:
        return QStringLiteral("book.closed.fill");
    case studio:
        return QStringLiteral("play.rectangle.fill");
    case settings:
        return QStringLiteral("gearshape");
    }
    return {};
}

bool HomePage::hasTitleBar() const {
    // These four are exactly the pages left out of sidebarPages.
    return value_ == shop || value_ == inventory || value_ == memories || value_ == studio;
}

size_t qHash(HomePage page, size_t seed) {
    // Hashing by title stays consistent with equality, because each value has a distinct title.
    return qHash(page.rawValue(), seed);
}
