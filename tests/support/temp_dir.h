#pragma once
// A private temporary directory, removed with everything in it: test suites run in parallel
// (and several checkouts may test on one machine), so no test writes to a fixed /tmp name.

#include <filesystem>

namespace mztest {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Empty when no directory could be made.
    const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

}  // namespace mztest
