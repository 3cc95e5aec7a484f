/*
 * Formats numbers for counters, checks text, evaluates a curve, selects and orders scene objects,
 * and wraps material and wait lookups. Abbreviation is a chain: Shorthand scales by thousands,
 * RoundTwoDecimals rounds, FormatGeneral prints, and the suffix is appended last. The whitespace
 * check decodes UTF-8, while the letter checks work byte by byte. The state held here is the two
 * wait caches, one for scaled and one for real time.
 */
#include "util/utilities.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "framework/mz_constants.h"
#include "platform/store/persistent_store.h"
#include "util/material_constants.h"
#include "util/wait_cache.h"

namespace ids = MzConstants::MaterialConstants::ShaderIds;

namespace {

// The index is the number of divisions by 1000, so the order matters: 2150000000 is divided three
// times and takes index 3, "B".
constexpr std::array<std::string_view, 12> kSuffixes = {"",   "K", "M",  "B", "T", "Q",
                                                        "Qt", "S", "St", "O", "N", "D"};

// Bytes of a multi-byte UTF-8 character are all 0x80 or above, so none of them can pass for a
// letter.
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whitespace as the text checks know it: tab to carriage return, space, next line, and the Unicode
// space, line and paragraph separators.
bool IsWhitespace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Next code point of UTF-8 text; a malformed byte reads as itself (it is never whitespace).
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    // The index moves by at least one byte per call, which guarantees that a caller's loop ends.
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    const int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + static_cast<std::size_t>(extra) > s.size()) return 0xFFFD;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes.
    // For C2 A0 this gives 2, and the loop makes (2 << 6) | 0x20 = 0xA0, a no-break space.
    char32_t c = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The offending byte is not consumed, so the next call reads it as the start of a new
        // character.
        if ((b & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (b & 0x3F);
        ++i;
    }
    return c;
}

// The general number format: shortest digits that read back to the same double, plain notation
// unless the decimal exponent reaches past 15 digits (then 1.5E+300).
std::string FormatGeneral(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // The shortest scientific form of a double takes about 24 characters at most, so the buffer
    // cannot run out and the error code is not checked.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    std::string out;
    if (sci.front() == '-') {
        out.push_back('-');
        sci.remove_prefix(1);
    }
    // Splits the text into bare digits and an exponent: 1.5e+03 becomes digits "15" and exponent
    // 3, hence scale 4.
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits.push_back(c);
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    const int scale = exponent + 1;  // digits before the decimal point
    const int count = static_cast<int>(digits.size());
    // Small values switch to exponent form too: 0.0001 has scale -3 and stays plain, 0.00001 has
    // scale -4 and prints as 1E-05, its exponent padded to two digits.
    if (scale > std::max(count, 15) || scale < -3) {
        out.append(digits, 0, 1);
        if (count > 1) out.append(".").append(digits, 1);
        out.append(exponent < 0 ? "E-" : "E+");
        const std::string exp = std::to_string(std::abs(exponent));
        if (exp.size() < 2) out.push_back('0');
        return out.append(exp);
    }
    // For 0.05 the digits are "5" and scale is -1, so one zero goes between the point and the 5.
    if (scale <= 0)
        return out.append("0.").append(static_cast<std::size_t>(-scale), '0').append(digits);
    // The digits end before the decimal point and zeros fill the gap: 1000 has digits "1" and
    // scale 4, so three are added.
    if (scale >= count)
        return out.append(digits).append(static_cast<std::size_t>(scale - count), '0');
    const auto point = static_cast<std::size_t>(scale);
    return out.append(digits, 0, point).append(".").append(digits, point);
}

// Two decimals, halves to even, rounding the scaled binary value (so 1.005 gives 1).
double RoundTwoDecimals(double v) {
    // Doubles this large have no fractional part left to round, and returning early also avoids
    // overflow in the multiplication.
    if (std::fabs(v) >= 1e16) return v;
    // nearbyint follows the current rounding mode, which by default sends halves to even: 0.125
    // scales to 12.5, rounds to 12 and gives 0.12.
    return std::nearbyint(v * 100.0) / 100.0;
}

// A function-local static is built on the first call, so the cache is ready even if another static
// initializer asks for a wait.
MzWaitCache<engine::WaitForSeconds>& ScaledWaits() {
    static MzWaitCache<engine::WaitForSeconds> cache;
    return cache;
}
MzWaitCache<engine::WaitForSecondsRealtime>& RealtimeWaits() {
    static MzWaitCache<engine::WaitForSecondsRealtime> cache;
    return cache;
}

}  // namespace

std::string MzUtilities::Shorthand(double value) {
    std::size_t index = 0;
    // The bound on index keeps the suffix lookup inside the table; larger values simply keep more
    // digits before the last suffix.
    while (value >= 1000.0 && index < kSuffixes.size() - 1) {
        value /= 1000.0;
        ++index;
    }
    // Rounding comes after the suffix is chosen: 999999 scales to 999.999, rounds to 1000 and
    // prints as 1000K, not 1M.
    return FormatGeneral(RoundTwoDecimals(value)).append(kSuffixes[index]);
}

bool MzUtilities::ContainSpaces(std::string_view str) {
    // There is no increment here because NextCodePoint advances i itself.
    for (std::size_t i = 0; i < str.size();)
        if (IsWhitespace(NextCodePoint(str, i))) return true;
    return false;
}

bool MzUtilities::ContainLetters(std::string_view str) {
    return std::ranges::any_of(str, IsAsciiLetter);
}

bool MzUtilities::ContainOnlyLetters(std::string_view str) {
    // all_of is true for an empty range, so empty text has to be rejected separately.
    return !str.empty() && std::ranges::all_of(str, IsAsciiLetter);
}

bool MzUtilities::StartsWithLetter(std::string_view str) {
    // front() on an empty view is undefined, so the emptiness test must come first.
    return !str.empty() && IsAsciiLetter(str.front());
}

std::string MzUtilities::ExtractLetters(std::string_view input) {
    std::string out;
    for (char c : input)
        if (IsAsciiLetter(c)) out.push_back(c);
    return out;
}

glm::vec3 MzUtilities::CalculateBezierPoint(std::span<const glm::vec3> positions, float t) {
    if (positions.size() < 4) throw std::out_of_range("positions");
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 &p0 = positions[0], &p1 = positions[1], &p2 = positions[2], &p3 = positions[3];
    constexpr float twoThirds = 2.0f / 3.0f;
    std::array<glm::vec3, 5> c = {p0, p0 + (p1 - p0) * twoThirds, p1 + (p2 - p1) * 0.5f,
                                  p2 - (p3 - p2) * twoThirds, p3};
    // De Casteljau's scheme: each pass blends neighbours by t, reducing five points to one in four
    // passes. Going upward lets the results overwrite the array, since c[i + 1] still holds the
    // previous pass's value when c[i] is computed.
    for (std::size_t n = c.size() - 1; n > 0; --n)
        for (std::size_t i = 0; i < n; ++i) c[i] = c[i] + (c[i + 1] - c[i]) * t;
    return c[0];
}

std::vector<engine::GameObject*> MzUtilities::TagFilter(
    std::span<engine::GameObject* const> objects, std::string_view tag) {
    std::vector<engine::GameObject*> out;
    std::unordered_set<const engine::GameObject*> seen;
    for (engine::GameObject* go : objects)
        if (go && go->CompareTag(tag) && seen.insert(go).second) out.push_back(go);
    return out;
}

bool MzUtilities::PointsFilter(float requiredPoints) {
    const std::int32_t points =
        engine::PersistentStore::Get().GetInt(MzConstants::MzData::MzPrefs::Points, 0);
    // A price equal to the points passes: 50 needed with 50 held gives true.
    return !(requiredPoints > static_cast<float>(points));
}

std::vector<engine::GameObject*> MzUtilities::SortByDistance(
    std::span<engine::GameObject*> objects, const engine::Transform& referencePoint) {
    // The span refers to the caller's storage, so the caller's own sequence is reordered as well
    // as the returned copy. Entries must not be null, and objects at equal distance may end up in
    // either order.
    Sort(objects, [&referencePoint](const engine::GameObject* a, const engine::GameObject* b) {
        const glm::vec3 r = referencePoint.Position();
        const float da = glm::distance(r, a->GetTransform().Position());
        const float db = glm::distance(r, b->GetTransform().Position());
        return da < db ? -1 : da > db ? 1 : 0;
    });
    return {objects.begin(), objects.end()};
}

engine::TexturePtr MzUtilities::GetBaseTexture(const engine::Material& mat) {
    return mat.GetTexture(ids::BaseMap);
}
engine::TexturePtr MzUtilities::GetEmissionTexture(const engine::Material& mat) {
    return mat.GetTexture(ids::EmissionMap);
}
glm::vec4 MzUtilities::GetBaseColor(const engine::Material& mat) {
    return mat.GetColor(ids::BaseColor);
}
glm::vec4 MzUtilities::GetEmissionColor(const engine::Material& mat) {
    return mat.GetColor(ids::EmissionColor);
}

float MzUtilities::GetEmissionIntensity(const engine::Material& mat) {
    const glm::vec4 c = GetEmissionColor(mat);
    // Alpha takes no part: a colour of (0.2, 0.9, 0.4, 1.0) has intensity 0.9.
    return std::max({c.r, c.g, c.b});
}

bool MzUtilities::IsEmissionEnabled(const engine::Material& mat) {
    return mat.IsKeywordEnabled(MzConstants::MaterialConstants::Keywords::Emission);
}
// A property block is asked for the float that EnableEmission sets to 1 and DisableEmission to 0,
// whereas a material is asked for its keyword.
bool MzUtilities::IsEmissionEnabled(const engine::MaterialPropertyBlock& matPropBlock) {
    return matPropBlock.GetFloat(ids::EmissionEnabled) != 0.0f;
}

void MzUtilities::SetBaseTexture(engine::MaterialPropertyBlock& matPropBlock,
                                 engine::TexturePtr tex) {
    matPropBlock.SetTexture(ids::BaseMap, std::move(tex));
}
void MzUtilities::SetEmissionTexture(engine::MaterialPropertyBlock& matPropBlock,
                                     engine::TexturePtr tex) {
    matPropBlock.SetTexture(ids::EmissionMap, std::move(tex));
}
void MzUtilities::SetBaseColor(engine::MaterialPropertyBlock& matPropBlock, const glm::vec4& clr) {
    matPropBlock.SetColor(ids::BaseColor, clr);
}
void MzUtilities::SetEmissionColor(engine::MaterialPropertyBlock& matPropBlock,
                                   const glm::vec4& clr) {
    matPropBlock.SetColor(ids::EmissionColor, clr);
}
void MzUtilities::EnableEmission(engine::MaterialPropertyBlock& matPropBlock) {
    matPropBlock.SetFloat(ids::EmissionEnabled, 1.0f);
}
void MzUtilities::DisableEmission(engine::MaterialPropertyBlock& matPropBlock) {
    matPropBlock.SetFloat(ids::EmissionEnabled, 0.0f);
}

// The returned shared pointer keeps the wait alive for as long as the caller holds it, whatever
// the cache does with its own entry.
std::shared_ptr<const engine::WaitForSeconds> MzUtilities::GetWaitForSeconds(float waitTime) {
    return ScaledWaits().Get(waitTime);
}
std::shared_ptr<const engine::WaitForSecondsRealtime> MzUtilities::GetWaitForSecondsRealtime(
    float waitTime) {
    return RealtimeWaits().Get(waitTime);
}
// Counts scaled waits only; real-time waits sit in a separate cache with its own count.
std::size_t MzUtilities::CachedWaitCount() {
    return ScaledWaits().Size();
}
std::size_t MzUtilities::CachedWaitRealtimeCount() {
    return RealtimeWaits().Size();
}
