/*
 * Supplies the bot names and builds the two kinds of store key that depend on a run-time value.
 * The name tables are constant data whose views point at string literals, so they can be copied
 * and kept freely. Both key functions depend on their arguments alone, and saved data is found
 * again only if they give the same text each time.
 */
#include "flow/constants.h"

// The size is part of the type and must match the header. A larger size than the list would leave
// empty names at the end.
const std::array<std::string_view, 49> MzConstants::FakeData::MaleNames = {
    "Jackson",   "Mason",     "Liam",        "Ethan",    "Caleb",   "Benjamin", "James",
    "Noah",      "Samuel",    "Daniel",      "Elijah",   "William", "Matthew",  "Gabriel",
    "Alexander", "Henry",     "Sebastian",   "Andrew",   "David",   "Joseph",   "Owen",
    "Julian",    "Isaac",     "Nathan",      "Jonathan", "Carter",  "Dylan",    "Evan",
    "Isaiah",    "Luke",      "Christopher", "Ryan",     "Anthony", "Tyler",    "Jack",
    "Zachary",   "Christian", "Jason",       "Logan",    "Hunter",  "Justin",   "Brandon",
    "Aaron",     "Gavin",     "Wyatt",       "Cooper",   "Xavier",  "Ian",      "Aiden",
};

const std::array<std::string_view, 48> MzConstants::FakeData::FemaleNames = {
    "Emma",    "Olivia",  "Ava",      "Isabella", "Sophia",   "Mia",       "Charlotte",
    "Amelia",  "Harper",  "Evelyn",   "Abigail",  "Emily",    "Elizabeth", "Sofia",
    "Avery",   "Ella",    "Scarlett", "Grace",    "Victoria", "Chloe",     "Lily",
    "Madison", "Hannah",  "Eleanor",  "Addison",  "Aubrey",   "Brooklyn",  "Zoe",
    "Leah",    "Natalie", "Lucy",     "Savannah", "Anna",     "Elizabeth", "Penelope",
    "Lillian", "Hazel",   "Claire",   "Stella",   "Nora",     "Aurora",    "Samantha",
    "Layla",   "Audrey",  "Paisley",  "Maya",     "Skylar",   "Ellie",
};

std::string MzConstants::MzData::RequiredPointsToSpawnKey(std::string_view sportName) {
    return "RequiredPointsToSpawn" + std::string(sportName);
}

// Changing the separator or the number format would leave boards saved under the old keys unread.
std::string MzConstants::MzData::BoardKey(std::string_view baseTypeName, int baseId) {
    return std::string(baseTypeName) + " " + std::to_string(baseId);
}
