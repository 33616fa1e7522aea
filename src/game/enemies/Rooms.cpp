#include "game/enemies/Rooms.h"

namespace {
// In the order of the enumeration.
constexpr std::string_view kNames[] = {"1-A", "1-B", "2-A", "2-B",        "3-A",         "3-B",
                                       "4-A", "4-B", "4-C", "OfficeLeft", "OfficeRight", "Unknown"};
static_assert(std::size(kNames) == std::size_t(Rooms::Unknown) + 1, "every room needs its name");
}  // namespace

std::string_view RoomExtensions::GetName(Rooms room) {
    const auto index = std::size_t(room);
    // Only the twelve values exist; anything else is a programming error, shown as no place.
    return index < std::size(kNames) ? kNames[index] : kNames[std::size_t(Rooms::Unknown)];
}
