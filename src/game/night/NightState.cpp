/*
 * Clears the office's static state through the reset of each class that owns some.
 */
#include "game/night/NightState.h"

#include "game/office/AlarmController.h"
#include "game/office/CamerasController.h"
#include "game/office/Closet.h"

void ResetNightState() {
    Closet::ResetForNight();
    CamerasController::ResetForNight();
    AlarmController::ResetForNight();
}
