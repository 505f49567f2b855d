// What extension modules and the trading library ask the main frame to do: UM_MODULE_REQUEST and UM_FRAME_COMMAND.
#pragma once

void RegisterModuleRequests();
