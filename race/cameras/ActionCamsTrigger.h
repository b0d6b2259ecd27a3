#pragma once
// Track triggers that switch one of the truck's action cameras on or off, with a shared reset.
#include "engine/core/Engine.h"

class ActionCamsTrigger : public engine::Behaviour {
 public:
  enum class ActionType { Top = 0, Down = 1, Suspension = 2 };
  enum class ActionEvent { Start = 0, End = 1 };

  ActionType actionType = ActionType::Top;
  ActionEvent actionEvent = ActionEvent::Start;
  // The pending reset, shared by every action trigger; 0 when none is pending.
  static engine::RoutineHandle resetRoutine;

  void onTriggerEnter(engine::Collider& other) override;
  engine::Routine ResetMainCamera();

 private:
  engine::Ref<engine::GameObject> actionCamera() const;
};
