/*
 * Lets tests check the order of engine callbacks: each Recorder adds "label:moment" to a Journal
 * that several recorders can share, so a single list shows how calls to different objects
 * interleave.
 */
#pragma once
// A behaviour that writes every engine moment it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace testing_support {

struct Journal {
  std::vector<std::string> lines;
  void add(const std::string& s) { lines.push_back(s); }
  // Lines that end with ":moment".
  std::vector<std::string> only(const std::string& moment) const {
    // The size test runs first, so the subtractions below cannot wrap and one character is left
    // for the colon. That colon matters: "A:afterframe" ends with "frame" but is not returned for
    // it.
    std::vector<std::string> out;
    for (auto& l : lines)
      if (l.size() > moment.size() && l.compare(l.size() - moment.size(), moment.size(), moment) == 0 &&
          l[l.size() - moment.size() - 1] == ':')
        out.push_back(l);
    return out;
  }
  void clear() { lines.clear(); }
};

class Recorder : public engine::Behaviour {
 public:
  Recorder(Journal& j, std::string label) : j_(j), label_(std::move(label)) {}
  void onWake() override { j_.add(label_ + ":wake"); }
  void onEnable() override { j_.add(label_ + ":enable"); }
  void onStart() override { j_.add(label_ + ":start"); }
  void onDisable() override { j_.add(label_ + ":disable"); }
  void onFrame() override { j_.add(label_ + ":frame"); }
  void onAfterFrame() override { j_.add(label_ + ":afterframe"); }
  void onPhysicsStep() override { j_.add(label_ + ":physics"); }
  const std::string& label() const { return label_; }

 private:
  // Not owned: the journal must outlive the recorder's last callback.
  Journal& j_;
  std::string label_;
};

}  // namespace testing_support
