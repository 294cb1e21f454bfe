#pragma once
// Builds the property map of every persistable class of the settings, job and
// profile classes once per process, so that a document naming any of them
// can be read, whichever class was used first.

void RegisterPersistableClasses();
