/*
 * Picks the localized string for a night: the two nightmare numbers have names of their own, and
 * other numbers are passed to the "night" string.
 */
#include "game/presentation/NightName.h"

#include "engine/localization/Localization.h"
#include "game/profile/EndlessNightmare.h"

std::string NightName(int night) {
    if (night == kEndlessNightmareNight)
        return engine::Localization::GetString("General", "endless_nightmare");
    if (night == kCustomNightmareNight) return engine::Localization::GetString("General", "custom_nightmare");
    return engine::Localization::GetString("General", "night", night);
}
