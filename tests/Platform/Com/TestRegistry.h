#pragma once
// Every test process of this folder keeps its registry in a temporary file
// (RAVLO_REGISTRY_FILE), set before any test runs and removed at exit.

#include <string>

// The folder of the running test executable, where the test modules lie.
std::string TestBinaryFolder();
