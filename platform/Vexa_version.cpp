// The version compiled into the library: what VersionString reports is the
// loaded library's, not the caller's headers'.
#include "platform/Vexa_version.h"

namespace vexa {

const char* VersionString() { return VEXA_VERSION_STRING; }

}  // namespace vexa
