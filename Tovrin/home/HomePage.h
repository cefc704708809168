#pragma once

#include <QList>
#include <QString>

#include <optional>

// The Home window's eight pages; a page's raw value is its title.
class HomePage {
public:
    enum Value { pet, kitchen, shop, inventory, adopt, memories, studio, settings };

    constexpr HomePage(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "Home", "Pantry", "Shop", "My things", "Adopt a pet", "Memories",
    // "Puppy studio" or "Settings".
    QString rawValue() const;
    // The page whose title is exactly `title` (case and spacing count).
    static std::optional<HomePage> fromRawValue(const QString& title);
    // The eight pages in case order.
    static const QList<HomePage>& allCases();
    // The pages the sidebar lists: Home, Pantry, Adopt a pet, Settings.
    static const QList<HomePage>& sidebarPages();

    // The page's symbol name.
    QString icon() const;
    // Whether the detail column shows the page's title above it.
    bool hasTitleBar() const;

private:
    Value value_;
};

size_t qHash(HomePage page, size_t seed = 0);
