/*
 * Looks up an enemy's name in the "Enemies" string table.
 */
#include "game/presentation/EnemyNames.h"

#include "engine/localization/Localization.h"

std::string EnemyName(std::string_view enemy) {
    return engine::Localization::GetString("Enemies", enemy);
}
