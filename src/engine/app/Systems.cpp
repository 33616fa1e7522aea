#include "engine/app/Systems.h"

namespace engine {

void InstallSystems(bool /*withDevices*/) {}

}  // namespace engine
