#pragma once
// A shared library opened when a feature is first used instead of linked, so that what a start does
// not need is not loaded and bound at every start. It stays open for the rest of the run: what it
// made (handles, connections) may live until exit.
#include <string>

namespace engine {

class SharedLibrary {
 public:
  // `who` names the feature in the log; a library that cannot be opened is logged and stays closed.
  SharedLibrary(std::string soname, std::string who);
  bool isOpen() const { return handle_ != nullptr; }
  // Looks a function up by name into `out`; false, logged, when the library lacks it.
  template <class F>
  bool bind(const char* name, F& out) const {
    out = reinterpret_cast<F>(symbol(name));
    return out != nullptr;
  }

 private:
  void* symbol(const char* name) const;
  std::string soname_;
  std::string who_;
  void* handle_ = nullptr;
};

}  // namespace engine
