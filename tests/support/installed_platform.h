// Installs a backend for the platform operations for as long as this lives.
#pragma once

#include "platform/platform.h"

// The platform acts on `backend` from here to the end of this scope, and on nothing after:
// it never points at a backend that has gone. Declare it after the backend it installs.
class InstalledPlatform {
 public:
  explicit InstalledPlatform(Backend& backend) { UsePlatform(backend); }
  InstalledPlatform(const InstalledPlatform&) = delete;
  InstalledPlatform& operator=(const InstalledPlatform&) = delete;
  ~InstalledPlatform() { UseNoPlatform(); }
};
