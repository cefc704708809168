/*
 * Tests HouseholdCodec's decode and encode of the household JSON document. A hand-written full
 * document checks that each field is read, including lower-case UUIDs, escaped slashes, integral
 * numbers for doubles, unknown keys and nulls for optional keys. A small valid document, varied
 * one value at a time by withChange, supplies the cases where decode must reject the whole
 * document. The encoding tests check four things: compact output with unset optional keys left
 * out, upper-case UUIDs and integer coins, a round trip that gives back an equal Household, and
 * refusal of non-finite doubles.
 */
#include "model/HouseholdCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {
// Written by hand: keys in no particular order, escaped slashes, integral
// numbers where doubles are kept, a lower-case UUID, keys this build does not
// know, and nulls for optional keys.
const char* fullDocument = R"({
  "shop": {"selectedBed": "nest", "inventory": {"kibble": 4, "nest": 1, "unknown-item": -3},
           "coins": 215, "lastDailyGift": 789000000.5, "selectedToy": "cloud-ball",
           "sparkle": true},
  "resting": true,
  "memories": [
    {"name": "Max\/Maxi", "completedLife": true, "id": "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0",
     "breedID": "labrador", "adoptedAt": 700000000, "returnedAt": 758147200.125,
     "ageDays": 673},
    {"returnedAt": 760000000, "ageDays": 12.75, "adoptedAt": 758898400, "breedID": "tabby",
     "name": "Smudge", "id": "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee", "completedLife": null}
  ],
  "usedSpecialSlot": 1,
  "futureField": {"nested": [1, 2, 3]},
  "active": {"lastCareUpdate": 788999999.999, "happiness": 75, "hydration": 66.5,
             "satiety": 70, "name": "Cookie", "breedID": "golden",
             "adoptedAt": 788918400.123456, "id": "12345678-9abc-def0-1234-56789abcdef0",
             "lastFoodAt": null, "lastHungerSlot": 788950800, "mood": "sunny"},
  "lastSpecialMealAt": null
})";

// Parses base and walks the dotted path one key per depth, then inserts or removes at the last
// key. Where a key on the way holds an array, only its first element is followed, so "memories.id"
// changes the first memory. Example: "active.satiety" splits into ["active", "satiety"]. Depth 0
// descends into the active object, depth 1 replaces or removes satiety, and the changed child is
// inserted back into root.
QByteArray withChange(const char* base, const char* path, const QJsonValue& value) {
    // Builds a variant of a small valid document with one value replaced or
    // removed (QJsonValue::Undefined removes the key).
    QJsonObject root = QJsonDocument::fromJson(base).object();
    const QStringList parts = QString::fromLatin1(path).split('.');
    // A std::function rather than a plain lambda, because the lambda has to call itself for each
    // deeper key.
    std::function<void(QJsonObject&, int)> apply = [&](QJsonObject& object, int depth) {
        const QString key = parts.at(depth);
        if (depth == parts.size() - 1) {
            if (value.isUndefined()) {
                object.remove(key);
            } else {
                object.insert(key, value);
            }
            return;
        }
        // QJsonArray and QJsonObject are values, so each edited copy must be written back after
        // the recursion or the change is lost.
        if (object.value(key).isArray()) {
            QJsonArray array = object.value(key).toArray();
            QJsonObject first = array.at(0).toObject();
            apply(first, depth + 1);
            array[0] = first;
            object.insert(key, array);
        } else {
            // A missing or non-object key gives an empty object here, so a path through an absent
            // key creates it.
            QJsonObject child = object.value(key).toObject();
            apply(child, depth + 1);
            object.insert(key, child);
        }
    };
    apply(root, 0);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Minimal valid document with upper-case UUIDs and none of the optional keys such as selectedBed,
// lastDailyGift or completedLife. It is the base for every withChange failure case.
const char* smallDocument = R"({"memories":[{"id":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0",
  "name":"Max","breedID":"labrador","adoptedAt":1,"returnedAt":2,"ageDays":3}],
  "active":{"id":"12345678-9ABC-DEF0-1234-56789ABCDEF0","breedID":"golden","name":"Cookie",
  "adoptedAt":10,"satiety":70,"hydration":75,"happiness":75,"lastCareUpdate":10},
  "shop":{"coins":300,"inventory":{"kibble":5},"selectedToy":"cloud-ball"}})";
} // namespace

TEST(HouseholdCodec, ReadsAHandWrittenDocument) {
    const std::optional<Household> household = HouseholdCodec::decode(fullDocument);
    ASSERT_TRUE(household);
    ASSERT_TRUE(household->active);
    const Companion& c = *household->active;
    // The document writes this id in lower case; QUuid compares by value, so letter case does not
    // matter.
    EXPECT_EQ(c.id, QUuid::fromString(QStringLiteral("12345678-9ABC-DEF0-1234-56789ABCDEF0")));
    EXPECT_EQ(c.name, "Cookie");
    // Exact double equality: the decoded value must be the same double as this literal, with no
    // rounding on the way.
    EXPECT_EQ(c.adoptedAt.seconds, 788918400.123456);
    EXPECT_EQ(c.lastCareUpdate.seconds, 788999999.999);
    EXPECT_FALSE(c.lastFoodAt);
    // The JSON gives 788950800 as an integer, yet it must read into an Instant like any fractional
    // time.
    EXPECT_EQ(c.lastHungerSlot, Instant(788950800));
    EXPECT_EQ(c.satiety, 70.0);
    EXPECT_EQ(c.hydration, 66.5);

    ASSERT_EQ(household->memories.size(), 2);
    // The escaped slash "\/" in the JSON decodes to a plain slash.
    EXPECT_EQ(household->memories[0].name, "Max/Maxi");
    EXPECT_EQ(household->memories[0].completedLife, true);
    EXPECT_EQ(household->memories[0].returnedAt.seconds, 758147200.125);
    // The integral 673 reads as the double 673.0.
    EXPECT_EQ(household->memories[0].ageDays, 673.0);
    // A null completedLife reads as an empty optional, not as an error.
    EXPECT_EQ(household->memories[1].completedLife, std::nullopt);
    EXPECT_EQ(household->memories[1].id,
              QUuid::fromString(QStringLiteral("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE")));

    EXPECT_EQ(household->usedSpecialSlot, 1);
    EXPECT_FALSE(household->lastSpecialMealAt);
    EXPECT_EQ(household->resting, true);
    ASSERT_TRUE(household->shop);
    EXPECT_EQ(household->shop->coins, 215);
    // Unknown inventory keys and negative counts are kept as written.
    const QMap<QString, qint64> inventory{{"kibble", 4}, {"nest", 1}, {"unknown-item", -3}};
    EXPECT_EQ(household->shop->inventory, inventory);
    EXPECT_EQ(household->shop->selectedBed, "nest");
    EXPECT_EQ(household->shop->lastDailyGift, Instant(789000000.5));
}

TEST(HouseholdCodec, MinimalDocumentsRead) {
    // A document holding only an empty memories array equals a default Household.
    const std::optional<Household> empty = HouseholdCodec::decode(R"({"memories":[]})");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, Household());

    // Explicit nulls for the optional top-level keys read the same as absent keys.
    const std::optional<Household> nulls = HouseholdCodec::decode(
        R"({"memories":[],"active":null,"shop":null,"resting":null,"usedSpecialSlot":null})");
    ASSERT_TRUE(nulls);
    EXPECT_EQ(*nulls, Household());

    const std::optional<Household> small = HouseholdCodec::decode(smallDocument);
    ASSERT_TRUE(small);
    // Optional shop and memory keys absent from smallDocument read as empty optionals.
    EXPECT_FALSE(small->shop->selectedBed);
    EXPECT_FALSE(small->shop->lastDailyGift);
    EXPECT_FALSE(small->memories[0].completedLife);
}

// Each case is either malformed at the top level or differs from smallDocument in one value.
// decode must return nothing at all rather than drop the bad part. The cases show the rules:
// memories is required and must be an array; satiety, breedID, lastCareUpdate, ageDays,
// selectedToy and inventory are required; UUIDs must be the dashed form without braces; integers
// reject fractions and text; booleans reject numbers; out-of-range and non-finite numbers fail.
TEST(HouseholdCodec, BadDocumentsAreUnreadableAsAWhole) {
    const QJsonValue remove(QJsonValue::Undefined);
    struct Case {
        const char* what;
        QByteArray json;
    };
    const Case cases[] = {
        {"not JSON", "{\"memories\":["},
        {"garbage", "\x01\x02garbage"},
        {"empty", ""},
        {"top level array", "[]"},
        {"no memories", withChange(smallDocument, "memories", remove)},
        {"memories null", withChange(smallDocument, "memories", QJsonValue::Null)},
        {"memories object", withChange(smallDocument, "memories", QJsonObject())},
        {"active not object", withChange(smallDocument, "active", 5)},
        {"no satiety", withChange(smallDocument, "active.satiety", remove)},
        {"satiety as text", withChange(smallDocument, "active.satiety", "70")},
        {"satiety null", withChange(smallDocument, "active.satiety", QJsonValue::Null)},
        {"name as number", withChange(smallDocument, "active.name", 7)},
        {"no breedID", withChange(smallDocument, "active.breedID", remove)},
        {"no lastCareUpdate", withChange(smallDocument, "active.lastCareUpdate", remove)},
        {"lastFoodAt as text", withChange(smallDocument, "active.lastFoodAt", "yesterday")},
        {"id not a UUID", withChange(smallDocument, "active.id", "12345678")},
        {"id with braces",
         withChange(smallDocument, "active.id", "{12345678-9ABC-DEF0-1234-56789ABCDEF0}")},
        {"id without dashes",
         withChange(smallDocument, "active.id", "123456789ABCDEF0123456789ABCDEF0")},
        {"memory id bad", withChange(smallDocument, "memories.id", "not-a-uuid")},
        {"memory without ageDays", withChange(smallDocument, "memories.ageDays", remove)},
        {"completedLife as text", withChange(smallDocument, "memories.completedLife", "yes")},
        {"coins with a fraction", withChange(smallDocument, "shop.coins", 12.5)},
        {"coins as text", withChange(smallDocument, "shop.coins", "12")},
        {"no selectedToy", withChange(smallDocument, "shop.selectedToy", remove)},
        {"no inventory", withChange(smallDocument, "shop.inventory", remove)},
        {"inventory count with a fraction",
         withChange(smallDocument, "shop.inventory", QJsonObject{{"kibble", 1.5}})},
        {"inventory count as text",
         withChange(smallDocument, "shop.inventory", QJsonObject{{"kibble", "1"}})},
        {"usedSpecialSlot with a fraction", withChange(smallDocument, "usedSpecialSlot", 0.5)},
        {"resting as number", withChange(smallDocument, "resting", 1)},
        {"integer too large", R"({"memories":[],"usedSpecialSlot":99999999999999999999})"},
        {"non-finite number", R"({"memories":[],"lastSpecialMealAt":1e400})"},
        {"NaN literal", R"({"memories":[],"lastSpecialMealAt":NaN})"},
    };
    // Proves the base decodes, so each failure below comes from its one change and not from the
    // base.
    ASSERT_TRUE(HouseholdCodec::decode(smallDocument));
    for (const Case& c : cases) {
        // The message names the case and shows its JSON, so a wrongly accepted document can be
        // found.
        EXPECT_FALSE(HouseholdCodec::decode(c.json)) << c.what << ": " << c.json.constData();
    }
}

// Writes a household with one memory and a default shop, and checks the exact text that comes out.
TEST(HouseholdCodec, WritesTheDocumentToTheLetter) {
    Household household;
    household.memories.append(
        {QUuid::fromString(QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0")), "Max",
         "labrador", Instant(1.5), Instant(2.25), 3.0, std::nullopt});
    // A default shop is present while active, resting and the other optionals stay unset, so only
    // memories and shop may appear.
    household.shop = ShopState();
    const QByteArray json = *HouseholdCodec::encode(household);

    // No value in this household contains a space, so any space means the output was not compact.
    EXPECT_FALSE(json.contains(' ')) << "compact output";
    // Unset optionals are left out rather than written as null.
    EXPECT_FALSE(json.contains("null"));
    EXPECT_FALSE(json.contains("\"active\""));
    EXPECT_FALSE(json.contains("completedLife"));
    EXPECT_FALSE(json.contains("selectedBed"));
    EXPECT_FALSE(json.contains("lastDailyGift"));
    EXPECT_FALSE(json.contains("resting"));
    EXPECT_TRUE(json.contains("\"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0\""));

    const QJsonObject root = QJsonDocument::fromJson(json).object();
    // QJsonObject keeps its keys sorted, so these checks compare the exact set of keys written,
    // not their order.
    EXPECT_EQ(root.keys(), (QStringList{"memories", "shop"}));
    const QJsonObject shop = root.value("shop").toObject();
    EXPECT_EQ(shop.keys(), (QStringList{"coins", "inventory", "selectedToy"}));
    // The coin count must be written as an integer JSON number, which reads back as a 64-bit
    // integer rather than a double.
    EXPECT_EQ(shop.value("coins").toVariant().typeId(), QMetaType::LongLong);
    EXPECT_EQ(root.value("memories").toArray().at(0).toObject().keys(),
              (QStringList{"adoptedAt", "ageDays", "breedID", "id", "name", "returnedAt"}));
}

TEST(HouseholdCodec, RoundTripKeepsEveryValue) {
    const std::optional<Household> read = HouseholdCodec::decode(fullDocument);
    ASSERT_TRUE(read);
    const std::optional<QByteArray> written = HouseholdCodec::encode(*read);
    ASSERT_TRUE(written);
    const std::optional<Household> again = HouseholdCodec::decode(*written);
    ASSERT_TRUE(again);
    // Equality covers every field, including those that the first decode read from integral JSON
    // numbers.
    EXPECT_EQ(*again, *read);
    // encode must write enough digits that the microsecond fraction survives.
    EXPECT_EQ(again->active->adoptedAt.seconds, 788918400.123456);
    // The active id was lower case in fullDocument and comes out upper case.
    EXPECT_TRUE(written->contains("\"id\":\"12345678-9ABC-DEF0-1234-56789ABCDEF0\""));
    // Both spellings are valid JSON for the same string, so either one passes.
    EXPECT_TRUE(written->contains("\"name\":\"Max/Maxi\"") ||
                written->contains("\"name\":\"Max\\/Maxi\""));
}

// JSON cannot hold NaN or infinity, so encode must return an empty optional when any double is
// non-finite, whether a plain value or inside an Instant.
TEST(HouseholdCodec, NonFiniteValuesAreNotWritten) {
    Household household;
    Companion companion;
    companion.breedID = "golden";
    companion.name = "Cookie";
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        companion.satiety = bad;
        // household.active holds its own copy of companion, so it is assigned again after every
        // change.
        household.active = companion;
        EXPECT_FALSE(HouseholdCodec::encode(household));
    }
    companion.satiety = 70;
    companion.adoptedAt = Instant(std::nan(""));
    household.active = companion;
    EXPECT_FALSE(HouseholdCodec::encode(household));
}
