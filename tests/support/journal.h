#pragma once
// A shared list of the steps that ran, in order; tests compare it with the order they expect.

#include <string>
#include <string_view>
#include <vector>

namespace mztest {

class Journal {
  public:
    void Add(std::string line) { _lines.push_back(std::move(line)); }
    const std::vector<std::string>& Lines() const { return _lines; }
    // The lines so far; the journal starts empty again.
    std::vector<std::string> Take();
    void Clear() { _lines.clear(); }

    // Index of the first line equal to `line`, or -1.
    int IndexOf(std::string_view line) const;
    // Index of the last line equal to `line`, or -1.
    int LastIndexOf(std::string_view line) const;
    int Count(std::string_view line) const;
    bool Has(std::string_view line) const { return IndexOf(line) >= 0; }
    // The lines that start with `prefix`, in order.
    std::vector<std::string> Matching(std::string_view prefix) const;

  private:
    std::vector<std::string> _lines;
};

}  // namespace mztest
