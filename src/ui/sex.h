// Which first-name list a generated name draws from.
#pragma once

enum class Sex {
    Male = 0,
    Female = 1,
};
