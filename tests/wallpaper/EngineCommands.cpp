#include "EngineCommands.h"

RTL_CLASS_IMPL(TCommandLog)
