#pragma once
#include <string>

// Why a file could not be saved, in Japanese, from the errno of the step
// that failed.
std::string SaveErrorJa(int errnoValue);
