#pragma once
// A core header reaching up into the window: the layer check must fail here.
#include "core/game/GameState.h"
#include "desktop/window/MainWindow.h"
