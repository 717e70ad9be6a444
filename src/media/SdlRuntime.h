#pragma once
// SDL subsystems are brought up on demand, by the sound player's own thread
// and by the input reader on the game's thread. SDL's start and stop of
// subsystems is not safe from two threads at once, so both hold this lock
// meanwhile. Taking it also sets the hints that must be in place before any
// subsystem starts (SDL must not take over SIGINT and SIGTERM, or the
// program could not be stopped).

#include <mutex>

std::unique_lock<std::mutex> LockSdlStart();
