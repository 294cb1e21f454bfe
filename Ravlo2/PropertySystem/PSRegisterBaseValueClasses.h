#pragma once
// Registers the property system's own classes (container, picture, vector
// and the value classes) with the class registry, once per process.

void RegisterBaseValueClasses();
