/*
 * Reads and writes the household's saved JSON document. Decoding is all or nothing. ObjectReader
 * pulls typed fields out of one object and remembers the first failure. The read functions fill a
 * model value field by field and then check that failure once. decode runs the root object first
 * and then the nested companion, memories and shop, so one bad field anywhere rejects the whole
 * document. encode builds the same shape and drops the result if any floating-point value is not
 * finite, which keeps what it writes readable by decode.
 */
#include "model/HouseholdCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QVariant>

#include <cmath>

namespace {

// Reads one JSON object field by field. The first bad field marks the whole
// reader as failed; later reads return placeholders that are never used.
class ObjectReader {
public:
    // Holds a reference, not a copy: the object must outlive the reader, which is why callers keep
    // a named QJsonObject in scope.
    explicit ObjectReader(const QJsonObject& object) : object_(object) {}

    bool failed() const { return failed_; }

    // Required readers: a key that is missing, null or of the wrong kind marks the reader failed
    // and yields a default value, so callers may read every field and test failed() once at the
    // end.
    double number(const char* key) { return required(key, &ObjectReader::asNumber); }
    qint64 integer(const char* key) { return required(key, &ObjectReader::asInteger); }
    QString text(const char* key) { return required(key, &ObjectReader::asText); }
    QUuid uuid(const char* key) { return required(key, &ObjectReader::asUuid); }
    // Goes through number(), so a non-finite or missing value fails the reader just as a plain
    // number would.
    Instant instant(const char* key) { return Instant(number(key)); }
    QJsonObject object(const char* key) { return required(key, &ObjectReader::asObject); }
    QJsonArray array(const char* key) { return required(key, &ObjectReader::asArray); }

    // Optional readers: an absent or null key gives nullopt without failing, while a present value
    // of the wrong kind still fails the reader.
    std::optional<qint64> optionalInteger(const char* key) {
        return optional(key, &ObjectReader::asInteger);
    }
    std::optional<QString> optionalText(const char* key) {
        return optional(key, &ObjectReader::asText);
    }
    std::optional<bool> optionalBoolean(const char* key) {
        return optional(key, &ObjectReader::asBoolean);
    }
    std::optional<Instant> optionalInstant(const char* key) {
        // Read as a plain number first and only then wrapped, so the same finiteness rule holds
        // for optional instants.
        const std::optional<double> value = optional(key, &ObjectReader::asNumber);
        return value ? std::optional<Instant>(Instant(*value)) : std::nullopt;
    }
    std::optional<QJsonObject> optionalObject(const char* key) {
        return optional(key, &ObjectReader::asObject);
    }

    void fail() { failed_ = true; }

    // Rejects infinities and NaN as well as non-numbers, so every double in the model stays
    // finite.
    static std::optional<double> asNumber(const QJsonValue& value) {
        if (!value.isDouble() || !std::isfinite(value.toDouble())) {
            return std::nullopt;
        }
        return value.toDouble();
    }
    // Only a number written without fraction or exponent that fits 64 bits.
    static std::optional<qint64> asInteger(const QJsonValue& value) {
        // Decided by the kind of number the parser kept, not by its value: a value that is stored
        // as a double, even one with no fractional part, is refused.
        if (!value.isDouble() || value.toVariant().typeId() != QMetaType::LongLong) {
            return std::nullopt;
        }
        return value.toInteger();
    }
    static std::optional<QString> asText(const QJsonValue& value) {
        if (!value.isString()) {
            return std::nullopt;
        }
        return value.toString();
    }
    static std::optional<bool> asBoolean(const QJsonValue& value) {
        if (!value.isBool()) {
            return std::nullopt;
        }
        return value.toBool();
    }
    static std::optional<QUuid> asUuid(const QJsonValue& value) {
        // Accepts only the bare 8-4-4-4-12 hexadecimal form, with no braces. This is the form
        // uuidValue writes, in either letter case.
        static const QRegularExpression canonical(QStringLiteral(
            "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
        if (!value.isString() || !canonical.match(value.toString()).hasMatch()) {
            return std::nullopt;
        }
        return QUuid::fromString(value.toString());
    }
    static std::optional<QJsonObject> asObject(const QJsonValue& value) {
        if (!value.isObject()) {
            return std::nullopt;
        }
        return value.toObject();
    }
    static std::optional<QJsonArray> asArray(const QJsonValue& value) {
        if (!value.isArray()) {
            return std::nullopt;
        }
        return value.toArray();
    }

private:
    template <typename Convert>
    auto required(const char* key, Convert convert) ->
        typename decltype(convert(QJsonValue()))::value_type {
        // On failure the placeholder is a value-initialized value_type (0, empty string, null
        // UUID, empty object), and the caller never keeps it.
        const auto value = convert(object_.value(QLatin1String(key)));
        if (!value) {
            failed_ = true;
            return {};
        }
        return *value;
    }

    template <typename Convert>
    auto optional(const char* key, Convert convert) -> decltype(convert(QJsonValue())) {
        const QJsonValue raw = object_.value(QLatin1String(key));
        // Absence and JSON null are treated alike, so a writer that emits null for an absent
        // optional still reads back.
        if (raw.isUndefined() || raw.isNull()) {
            return std::nullopt;
        }
        const auto value = convert(raw);
        if (!value) {
            failed_ = true;
        }
        // Returns the nullopt from a failed conversion as well; the caller tells the two cases
        // apart only through failed().
        return value;
    }

    const QJsonObject& object_;
    bool failed_ = false;
};

// Every field is read before the single failure check, so the order of the reads does not affect
// whether the companion is accepted.
std::optional<Companion> readCompanion(const QJsonObject& object) {
    ObjectReader reader(object);
    Companion companion;
    companion.id = reader.uuid("id");
    companion.breedID = reader.text("breedID");
    companion.name = reader.text("name");
    companion.adoptedAt = reader.instant("adoptedAt");
    companion.lastFoodAt = reader.optionalInstant("lastFoodAt");
    companion.lastHungerSlot = reader.optionalInstant("lastHungerSlot");
    companion.satiety = reader.number("satiety");
    companion.hydration = reader.number("hydration");
    companion.happiness = reader.number("happiness");
    companion.lastCareUpdate = reader.instant("lastCareUpdate");
    if (reader.failed()) {
        return std::nullopt;
    }
    return companion;
}

// Takes a raw array element: anything but an object, such as a number or null inside "memories",
// rejects that memory and so the whole document.
std::optional<PetMemory> readMemory(const QJsonValue& value) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    ObjectReader reader(object);
    PetMemory memory;
    memory.id = reader.uuid("id");
    memory.name = reader.text("name");
    memory.breedID = reader.text("breedID");
    memory.adoptedAt = reader.instant("adoptedAt");
    memory.returnedAt = reader.instant("returnedAt");
    memory.ageDays = reader.number("ageDays");
    memory.completedLife = reader.optionalBoolean("completedLife");
    if (reader.failed()) {
        return std::nullopt;
    }
    return memory;
}

// The inventory object is required, but its counts are checked only after the other fields pass.
std::optional<ShopState> readShop(const QJsonObject& object) {
    ObjectReader reader(object);
    ShopState shop;
    shop.coins = reader.integer("coins");
    const QJsonObject inventory = reader.object("inventory");
    shop.selectedToy = reader.text("selectedToy");
    shop.selectedBed = reader.optionalText("selectedBed");
    shop.lastDailyGift = reader.optionalInstant("lastDailyGift");
    if (reader.failed()) {
        return std::nullopt;
    }
    // Dropped so that the result holds only the document's counts, whatever a default ShopState
    // starts with.
    shop.inventory.clear();
    for (auto it = inventory.begin(); it != inventory.end(); ++it) {
        // Each count must itself be an integer. Negative counts pass here and are clamped when
        // they are read.
        const std::optional<qint64> count = ObjectReader::asInteger(it.value());
        if (!count) {
            return std::nullopt;
        }
        shop.inventory.insert(it.key(), *count);
    }
    return shop;
}

QJsonValue uuidValue(const QUuid& id) {
    // Upper-case and without braces, the form that asUuid accepts on the way back in.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// Parse errors and a root that is not an object are refused before any field is read.
std::optional<Household> HouseholdCodec::decode(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    ObjectReader reader(root);
    Household household;

    const std::optional<QJsonObject> active = reader.optionalObject("active");
    // "memories" is required even when empty; a document without the key does not decode.
    const QJsonArray memories = reader.array("memories");
    household.usedSpecialSlot = reader.optionalInteger("usedSpecialSlot");
    household.lastSpecialMealAt = reader.optionalInstant("lastSpecialMealAt");
    const std::optional<QJsonObject> shop = reader.optionalObject("shop");
    household.resting = reader.optionalBoolean("resting");
    // The top-level failure is checked before any nested object is read, so nested readers start
    // only on a root of the right shape.
    if (reader.failed()) {
        return std::nullopt;
    }
    if (active) {
        household.active = readCompanion(*active);
        if (!household.active) {
            return std::nullopt;
        }
    }
    // Memories keep their document order, which is newest first, and any single bad entry rejects
    // the whole household.
    for (const QJsonValue& value : memories) {
        const std::optional<PetMemory> memory = readMemory(value);
        if (!memory) {
            return std::nullopt;
        }
        household.memories.append(*memory);
    }
    if (shop) {
        household.shop = readShop(*shop);
        if (!household.shop) {
            return std::nullopt;
        }
    }
    return household;
}

std::optional<QByteArray> HouseholdCodec::encode(const Household& household) {
    // The flag is checked only after the whole tree is built. The lambdas still return values for
    // non-finite numbers, and that partial tree is then discarded.
    bool finite = true;
    auto number = [&finite](double value) {
        finite = finite && std::isfinite(value);
        return QJsonValue(value);
    };
    // Instants are written as their raw seconds since 2001, through the same finiteness check.
    auto instant = [&number](Instant value) { return number(value.seconds); };

    QJsonObject root;
    if (household.active) {
        const Companion& c = *household.active;
        QJsonObject companion;
        companion.insert("id", uuidValue(c.id));
        companion.insert("breedID", c.breedID);
        companion.insert("name", c.name);
        companion.insert("adoptedAt", instant(c.adoptedAt));
        // Absent optionals are left out rather than written as null; decode reads both the same
        // way.
        if (c.lastFoodAt) {
            companion.insert("lastFoodAt", instant(*c.lastFoodAt));
        }
        if (c.lastHungerSlot) {
            companion.insert("lastHungerSlot", instant(*c.lastHungerSlot));
        }
        companion.insert("satiety", number(c.satiety));
        companion.insert("hydration", number(c.hydration));
        companion.insert("happiness", number(c.happiness));
        companion.insert("lastCareUpdate", instant(c.lastCareUpdate));
        root.insert("active", companion);
    }
    QJsonArray memories;
    for (const PetMemory& m : household.memories) {
        QJsonObject memory;
        memory.insert("id", uuidValue(m.id));
        memory.insert("name", m.name);
        memory.insert("breedID", m.breedID);
        memory.insert("adoptedAt", instant(m.adoptedAt));
        memory.insert("returnedAt", instant(m.returnedAt));
        memory.insert("ageDays", number(m.ageDays));
        if (m.completedLife) {
            memory.insert("completedLife", *m.completedLife);
        }
        memories.append(memory);
    }
    root.insert("memories", memories);
    if (household.usedSpecialSlot) {
        // Integer fields do not go through the finiteness check, because a qint64 is always
        // finite.
        root.insert("usedSpecialSlot", QJsonValue(*household.usedSpecialSlot));
    }
    if (household.lastSpecialMealAt) {
        root.insert("lastSpecialMealAt", instant(*household.lastSpecialMealAt));
    }
    if (household.shop) {
        const ShopState& s = *household.shop;
        QJsonObject shop;
        shop.insert("coins", QJsonValue(s.coins));
        QJsonObject inventory;
        for (auto it = s.inventory.begin(); it != s.inventory.end(); ++it) {
            inventory.insert(it.key(), QJsonValue(it.value()));
        }
        shop.insert("inventory", inventory);
        shop.insert("selectedToy", s.selectedToy);
        if (s.selectedBed) {
            shop.insert("selectedBed", *s.selectedBed);
        }
        if (s.lastDailyGift) {
            shop.insert("lastDailyGift", instant(*s.lastDailyGift));
        }
        root.insert("shop", shop);
    }
    if (household.resting) {
        root.insert("resting", *household.resting);
    }
    if (!finite) {
        return std::nullopt;
    }
    // The compact form is also the form the store compares and stores as settings data.
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}
