#pragma once
// Every window class has at most one open window, reached through its class: instance()
// creates the window when none is open. A window counts as the instance from the start of
// its construction until its close has finished, so a reference made from inside its own
// open or close event returns that same window; the next reference after the close builds a
// new one. Windows call claimInstance() first thing in their constructor and
// releaseInstance() when their close is accepted and in their destructor.

#include <utility>

template <class W>
class SingleInstance {
 public:
  // A window that is handed its collaborators takes them here; they are used only when no
  // window is open and one is built.
  template <class... Args>
  static W* instance(Args&&... args) {
    if (!current_) new W(std::forward<Args>(args)...);  // the constructor claims the slot
    return current_;
  }
  static W* existing() { return current_; }

 protected:
  void claimInstance(W* self) { current_ = self; }
  void releaseInstance(W* self) {
    if (current_ == self) current_ = nullptr;
  }

 private:
  inline static W* current_ = nullptr;
};
