#pragma once
// Folder helpers shared by the path functions and the registry file.

#include <string>

namespace Win32 {

// $HOME, else the home folder of the user's account; empty when neither is known.
std::string HomeFolder();

// Makes a folder and any missing parents (mode 0700, as XDG asks for).
bool MakeFolders(const std::string& folder);

}  // namespace Win32
