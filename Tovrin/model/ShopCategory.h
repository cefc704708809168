#pragma once

#include <QList>
#include <QString>

#include <optional>

// A section of the shop; its raw value is its title.
class ShopCategory {
public:
    enum Value { food, indoor, outdoor, beds };

    constexpr ShopCategory(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "Food", "Indoor toys", "Outdoor toys" or "Beds".
    QString rawValue() const;
    // Exact, case-sensitive match of the four titles.
    static std::optional<ShopCategory> fromRawValue(const QString& title);
    static const QList<ShopCategory>& allCases();

private:
    Value value_;
};
