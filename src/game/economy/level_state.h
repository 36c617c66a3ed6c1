// The unlock state of one level entry of the save record; stored in the file as its number.
#pragma once

enum class LevelState { Unlocked = 0, Locked = 1, Completed = 2 };
