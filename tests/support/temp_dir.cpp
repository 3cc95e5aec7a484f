/*
 * Makes a uniquely named directory under the system's temporary path and deletes it on
 * destruction.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <string>

namespace mztest {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp replaces the X's in place, so the string holds the real path only afterwards.
    std::string pattern = (fs::temp_directory_path() / "mztest.XXXXXX").string();
    if (mkdtemp(pattern.data())) _path = pattern;
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    if (!_path.empty()) fs::remove_all(_path, ec);
}

}  // namespace mztest
