/*
 * Parses a level's text in one forward pass and writes the values straight into a LevelInfo. A
 * Cursor hands out tokens, while ReadObject and ReadArray handle the JSON punctuation and call a
 * lambda for each member or element, so the readers for level, tower, block and unit nest as the
 * text does. One Totals is passed by reference from the level down to its units and held against
 * the level's bounds after the root object. A refusal in a nested reader unwinds the whole chain,
 * and ReadPlainLevel then drops the half-filled level, so no reader undoes what it wrote.
 */
#include "data/PlainLevelReader.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>

#include "data/ContentLoader.h"
#include "engine/content/ContentFile.h"
#include "engine/drawing/Camera.h"

namespace GameData {

namespace {

// A number as the JSON tree holds it: a whole number as an integer, any other as a double.
struct Number {
    // Tells which of the two values below counts; ReadNumber sets that one and leaves the other as
    // it was.
    bool whole = false;
    std::int64_t integer = 0;
    double real = 0;

    // ReadNumber lets at most 15 digits through as an integer, which stays below 2^53, so the
    // conversion to double is exact.
    [[nodiscard]] double AsDouble() const { return whole ? static_cast<double>(integer) : real; }
    [[nodiscard]] float AsFloat() const {
        return whole ? static_cast<float>(integer) : static_cast<float>(real);
    }
};

// Walks a text front to back. Every read answers false on anything it does not take, and
// the level is then left to the full reader.
class Cursor {
public:
    // Only pointers are kept, so the text must outlive the cursor and every view that String hands
    // out.
    explicit Cursor(std::string_view text) : _at(text.data()), _end(text.data() + text.size()) {}

    void SkipSpace() {
        while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t'))
            ++_at;
    }
    // Trailing space is consumed first, so a text that ends in a newline still counts as read to
    // its end.
    [[nodiscard]] bool AtEnd() {
        SkipSpace();
        return _at == _end;
    }
    // The next character, after any space, taken when it is `c`.
    [[nodiscard]] bool Take(char c) {
        SkipSpace();
        if (_at == _end || *_at != c)
            return false;
        ++_at;
        return true;
    }
    [[nodiscard]] bool Peek(char c) {
        SkipSpace();
        return _at != _end && *_at == c;
    }
    // The length is compared first, so the view never reaches past the text. What follows the word
    // is not looked at: "truex" yields "true", and the leftover x makes the caller's next Take
    // fail. A mismatch consumes nothing but space, so another word can be tried at the same place.
    [[nodiscard]] bool TakeWord(std::string_view word) {
        SkipSpace();
        if (static_cast<std::size_t>(_end - _at) < word.size() ||
            std::string_view(_at, word.size()) != word)
            return false;
        _at += word.size();
        return true;
    }
    // A string of printable ASCII without escapes; the view points into the text.
    [[nodiscard]] bool String(std::string_view& out) {
        if (!Take('"'))
            return false;
        const char* start = _at;
        while (_at != _end && *_at != '"') {
            const auto byte = static_cast<unsigned char>(*_at);
            // The view can only show the text as it stands, so a string with an escape is refused
            // here, not decoded.
            if (byte < 0x20 || byte > 0x7e || byte == '\\')
                return false;
            ++_at;
        }
        if (_at == _end)
            return false;
        out = std::string_view(start, static_cast<std::size_t>(_at - start));
        ++_at;
        return true;
    }
    // A number of JSON's grammar, valued as the JSON tree values it: a whole number with a
    // handful of digits as an integer, anything with a fraction or exponent through strtod.
    [[nodiscard]] bool ReadNumber(Number& out) {
        SkipSpace();
        const char* start = _at;
        if (_at != _end && *_at == '-')
            ++_at;
        const char* digits = _at;
        if (_at == _end || !IsDigit(*_at))
            return false;
        // JSON allows no leading zeros, so a 0 ends the integer part: "012" reads as 0, and the
        // leftover 1 makes the caller's next Take fail.
        if (*_at == '0') {
            ++_at;
        } else {
            while (_at != _end && IsDigit(*_at))
                ++_at;
        }
        const auto intDigits = static_cast<std::size_t>(_at - digits);
        bool whole = true;
        if (_at != _end && *_at == '.') {
            whole = false;
            // At least one digit must follow the point, and likewise the exponent mark below, so
            // "5." and "1e" are refused.
            ++_at;
            if (!SkipDigits())
                return false;
        }
        if (_at != _end && (*_at == 'e' || *_at == 'E')) {
            whole = false;
            ++_at;
            if (_at != _end && (*_at == '+' || *_at == '-'))
                ++_at;
            if (!SkipDigits())
                return false;
        }
        out.whole = whole;
        if (whole) {
            // Far past any content number, and short of where 64 bits run out.
            constexpr std::size_t kMostDigits = 15;
            if (intDigits > kMostDigits)
                return false;
            // In a whole number _at stands just behind the last digit. For "-120" the value grows
            // through 1, 12 and 120, and the sign at `start` then makes it -120.
            std::int64_t value = 0;
            for (const char* c = digits; c != _at; ++c)
                value = value * 10 + (*c - '0');
            out.integer = *start == '-' ? -value : value;
            return true;
        }
        return Real(start, out.real);
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    bool SkipDigits() {
        const char* first = _at;
        while (_at != _end && IsDigit(*_at))
            ++_at;
        return _at != first;
    }
    // The double strtod reads from [start, _at), as the JSON tree reads it; only where the
    // decimal point is '.', since strtod follows the locale.
    bool Real(const char* start, double& out) const {
        const std::lconv* locale = std::localeconv();
        if (locale == nullptr || std::string_view(locale->decimal_point) != ".")
            return false;
        constexpr std::size_t kLongest = 63;
        const auto length = static_cast<std::size_t>(_at - start);
        if (length > kLongest)
            return false;
        // strtod needs a terminated string, which a view into the text does not promise. The array
        // is zero-filled and one longer than the longest token, so a terminator always follows the
        // copy.
        std::array<char, kLongest + 1> token{};
        std::copy(start, _at, token.begin());
        char* stop = nullptr;
        out = std::strtod(token.data(), &stop);
        // The whole token must have been used, and one that overflows to infinity, such as 1e999,
        // is refused.
        return stop == token.data() + length && std::isfinite(out);
    }

    const char* _at;
    const char* _end;
};

// The members of one object, each taken once: `read` is called with the index in `names` of
// each member's name and reads its value. An unknown or repeated member refuses the object.
template <class ReadMember>
bool ReadObject(Cursor& cursor, std::initializer_list<std::string_view> names, unsigned& seen,
                ReadMember&& read) {
    // Cleared before the first check, so the caller can test it after any outcome.
    seen = 0;
    if (!cursor.Take('{'))
        return false;
    // An empty object is accepted with `seen` at 0; whether a member is required is for the caller
    // to decide.
    if (cursor.Take('}'))
        return true;
    // Each comma leads back to reading a name, so a trailing comma before the closing brace is
    // refused.
    do {
        std::string_view name;
        if (!cursor.String(name) || !cursor.Take(':'))
            return false;
        unsigned index = 0;
        // The place of a name in the list is both the number given to `read` and the bit in
        // `seen`. Reordering a list therefore means changing the caller's cases with it, and a
        // list may not have more names than `unsigned` has bits.
        for (const auto known : names) {
            if (known == name)
                break;
            ++index;
        }
        if (index == names.size() || (seen & (1U << index)) != 0)
            return false;
        // Set before the value is read, so that `read` can tell which members came earlier;
        // ReadTower depends on this.
        seen |= 1U << index;
        if (!read(index))
            return false;
    } while (cursor.Take(','));
    return cursor.Take('}');
}

// The elements of one array, each read by `read`.
template <class ReadElement>
bool ReadArray(Cursor& cursor, ReadElement&& read) {
    if (!cursor.Take('['))
        return false;
    // Empty arrays pass here. Callers that need elements check afterwards, as ReadTower does for
    // blocks and ReadCamera for its three coordinates.
    if (cursor.Take(']'))
        return true;
    do {
        if (!read())
            return false;
    } while (cursor.Take(','));
    return cursor.Take(']');
}

// `out` is written only when `parse` knows the name.
template <class E>
bool ReadEnum(Cursor& cursor, std::optional<E> (*parse)(std::string_view), E& out) {
    std::string_view name;
    if (!cursor.String(name))
        return false;
    const auto parsed = parse(name);
    if (!parsed)
        return false;
    out = *parsed;
    return true;
}

// The bounds are inclusive and tested on the double, so that rounding to float cannot bring a
// value just past a bound back inside it.
bool ReadContentFloat(Cursor& cursor, float& out) {
    Number number;
    if (!cursor.ReadNumber(number))
        return false;
    const double value = number.AsDouble();
    if (value < -Engine::kMaxContentMagnitude || value > Engine::kMaxContentMagnitude)
        return false;
    out = number.AsFloat();
    return true;
}

// The spelling matters as well as the value: 5.0 and 1e1 are refused because a fraction or
// exponent makes the number not whole. The range test must precede the cast, since 15 digits go
// far beyond 32 bits.
bool ReadInt32(Cursor& cursor, std::int32_t& out) {
    Number number;
    if (!cursor.ReadNumber(number) || !number.whole ||
        number.integer < std::numeric_limits<std::int32_t>::min() ||
        number.integer > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(number.integer);
    return true;
}

// Either member may be missing, and the value already in `camera` then stands. The field of view
// is checked after the object, so a default has to pass as well.
bool ReadCamera(Cursor& cursor, CmCameraSettings& camera) {
    unsigned seen = 0;
    return ReadObject(cursor, {"position", "FieldOfView"}, seen,
                      [&](unsigned member) {
                          if (member == 1)
                              return ReadContentFloat(cursor, camera.FieldOfView);
                          std::size_t count = 0;
                          std::array<float, 3> xyz{};
                          const bool read = ReadArray(cursor, [&] {
                              // The count is tested first, so a fourth coordinate is refused
                              // before xyz[3] is touched. With only two, the array itself reads
                              // well, but the count of 2 refuses the position below.
                              return count < xyz.size() && ReadContentFloat(cursor, xyz[count++]);
                          });
                          camera.position = {xyz[0], xyz[1], xyz[2]};
                          return read && count == xyz.size();
                      }) &&
           Engine::IsFieldOfView(camera.FieldOfView);
}

// A level's floors and the health of its units, all towers together, against their bounds.
struct Totals {
    std::size_t floors = 0;
    std::int64_t health = 0;
};

bool ReadUnit(Cursor& cursor, UnitSide towerSide, UnitInfo& unit, Totals& totals) {
    unsigned seen = 0;
    const bool read =
        ReadObject(cursor, {"unitSide", "unitType", "startingHealth"}, seen, [&](unsigned member) {
            switch (member) {
                case 0:
                    return ReadEnum<UnitSide>(cursor, &ParseUnitSide, unit.unitSide);
                case 1:
                    return ReadEnum<UnitType>(cursor, &ParseUnitType, unit.unitType);
                default:
                    return ReadInt32(cursor, unit.startingHealth);
            }
        });
    // Magnitudes are added, so healths of 10 and -10 count as 20 and cannot cancel out. The value
    // is widened first because the smallest 32-bit integer has no positive 32-bit counterpart.
    totals.health += std::abs(static_cast<std::int64_t>(unit.startingHealth));
    // A unit without "unitSide" keeps the default PLAYER, so it passes in the player's tower and
    // is refused in an enemy tower.
    return read && unit.unitSide == towerSide;
}

// The one member is required: `seen` must end as 1, so {} is refused, and so is a null unit,
// because ReadUnit expects an opening brace.
bool ReadBlock(Cursor& cursor, UnitSide towerSide, TowerBlockInfo& block, Totals& totals) {
    unsigned seen = 0;
    return ReadObject(cursor, {"initialUnitInfo"}, seen,
                      [&](unsigned /*member*/) {
                          block.initialUnitInfo = std::make_unique<UnitInfo>();
                          return ReadUnit(cursor, towerSide, *block.initialUnitInfo, totals);
                      }) &&
           seen == 1;
}

// A tower's side comes before its blocks in every level the game writes; a tower written the
// other way round is left to the full reader, which knows the side only once it has it.
bool ReadTower(Cursor& cursor, UnitSide side, TowerInfo& tower, Totals& totals) {
    unsigned seen = 0;
    const bool read = ReadObject(cursor, {"side", "towerBlocks"}, seen, [&](unsigned member) {
        if (member == 0)
            return ReadEnum<UnitSide>(cursor, &ParseUnitSide, tower.side) && tower.side == side;
        // Only enemy towers need their side first. TowerInfo starts as PLAYER, so a player tower
        // that names its side late, or not at all, is still read.
        if (side == UnitSide::ENEMY && (seen & 1U) == 0)
            return false;
        return ReadArray(cursor, [&] {
            tower.towerBlocks.push_back(std::make_unique<TowerBlockInfo>());
            return ReadBlock(cursor, side, *tower.towerBlocks.back(), totals);
        });
    });
    totals.floors += tower.towerBlocks.size();
    // A missing "towerBlocks" and an empty one both leave the list empty and are refused alike.
    return read && tower.side == side && !tower.towerBlocks.empty() &&
           tower.towerBlocks.size() <= kMaxFloorsPerTower;
}

bool ReadLevel(Cursor& cursor, PlainLevel& plain) {
    // ReadPlainLevel must have made the level already, as it is dereferenced here.
    LevelInfo& level = *plain.level;
    Totals totals;
    unsigned seen = 0;
    const bool read = ReadObject(
        cursor,
        {"playerTower", "enemyTowers", "gameplayCameraSettings", "showPreview",
         "previewCameraSettings", "tutorial", "environmentSceneName", "par"},
        seen, [&](unsigned member) {
            // The case numbers follow the order of the names above; the default case is "par".
            switch (member) {
                case 0:
                    level.playerTower = std::make_unique<TowerInfo>();
                    return ReadTower(cursor, UnitSide::PLAYER, *level.playerTower, totals);
                case 1:
                    return ReadArray(cursor, [&] {
                        level.enemyTowers.push_back(std::make_unique<TowerInfo>());
                        return ReadTower(cursor, UnitSide::ENEMY, *level.enemyTowers.back(),
                                         totals);
                    });
                case 2:
                    return ReadCamera(cursor, *level.gameplayCameraSettings);
                case 3:
                    if (cursor.TakeWord("true")) {
                        level.showPreview = true;
                        return true;
                    }
                    return cursor.TakeWord("false");
                case 4:
                    return ReadCamera(cursor, *level.previewCameraSettings);
                case 5: {
                    // Null has the same effect as leaving the member out: plain.tutorial stays
                    // empty.
                    if (cursor.TakeWord("null"))
                        return true;
                    std::string_view path;
                    if (!cursor.String(path) || path.empty())
                        return false;
                    // Copied, because the view points into the text, which the result may outlive.
                    plain.tutorial = std::string(path);
                    return true;
                }
                case 6: {
                    std::string_view scene;
                    if (!cursor.String(scene))
                        return false;
                    // Unlike the tutorial's path, an empty name is accepted here and means no
                    // scenery.
                    level.environmentSceneName = std::string(scene);
                    return true;
                }
                default: {
                    if (cursor.TakeWord("null"))
                        return true;
                    std::int32_t par = 0;
                    if (!ReadInt32(cursor, par) || par < 1)
                        return false;
                    level.par = par;
                    return true;
                }
            }
        });
    // Only the player's tower and at least one enemy tower are compulsory; the other members fall
    // back to LevelInfo's defaults. The floor and health sums run over all towers, so they can be
    // judged only now, and AtEnd refuses anything but space behind the root object.
    return read && cursor.AtEnd() && level.playerTower && !level.enemyTowers.empty() &&
           level.enemyTowers.size() <= kMaxEnemyTowers && totals.floors <= kMaxFloorsPerLevel &&
           totals.health <= kMaxTotalHealth;
}

}  // namespace

std::optional<PlainLevel> ReadPlainLevel(std::string_view text) {
    PlainLevel plain;
    plain.level = std::make_unique<LevelInfo>();
    Cursor cursor(text);
    if (!ReadLevel(cursor, plain))
        return std::nullopt;
    return plain;
}

}  // namespace GameData
