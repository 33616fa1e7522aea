#pragma once
// The rooms of the building and the links the walking enemies take between them.
//
//   RoomExtensions::GetName(Rooms::A_2);                 // "2-A", also the name of its camera
//   Edge e(Rooms::A_3, Rooms::OfficeLeft, 1);            // usable from night 1, in both directions
//   e.IsUsable(Rooms::OfficeLeft, night);                // touches the room and is open tonight
//   e.OtherEnd(Rooms::OfficeLeft);                       // Rooms::A_3
//
// Positions are passed around as these names, never as the enumeration values. "OfficeLeft",
// "OfficeRight" and "Unknown" are on no camera.
#include <cstdint>
#include <string_view>

enum class Rooms : std::uint8_t {
    A_1,          // "1-A"
    B_1,          // "1-B", the music-box room
    A_2,          // "2-A"
    B_2,          // "2-B"
    A_3,          // "3-A"
    B_3,          // "3-B"
    A_4,          // "4-A"
    B_4,          // "4-B"
    C_4,          // "4-C"
    OfficeLeft,   // the left door of the office
    OfficeRight,  // the right door of the office
    Unknown,      // an enemy that takes no part in the night
};

struct RoomExtensions {
    // The display name; the returned text has static storage.
    static std::string_view GetName(Rooms room);
};

// One undirected link of a walking graph, open from MinimumNight on.
class Edge {
  public:
    constexpr Edge(Rooms room1, Rooms room2, int minimumNight)
        : room1_(room1), room2_(room2), minimumNight_(minimumNight) {}

    constexpr Rooms Room1() const { return room1_; }
    constexpr Rooms Room2() const { return room2_; }
    constexpr int MinimumNight() const { return minimumNight_; }

    // An enemy in `current` may take this edge on night `night`. The nightmares (8 and 9) open all.
    constexpr bool IsUsable(Rooms current, int night) const {
        return (room1_ == current || room2_ == current) && night >= minimumNight_;
    }
    // The room reached from `current` over this edge.
    constexpr Rooms OtherEnd(Rooms current) const { return room1_ == current ? room2_ : room1_; }

    constexpr bool operator==(const Edge&) const = default;

  private:
    Rooms room1_;
    Rooms room2_;
    int minimumNight_;
};
