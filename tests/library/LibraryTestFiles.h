#pragma once
// The library tests' files come from the shared test support.
#include "TestFiles.h"
