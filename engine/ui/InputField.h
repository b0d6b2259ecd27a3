#pragma once
// A one-line text entry: pressed, it takes the keyboard until it is submitted or something else is
// pressed. Its text shows in a child Text; a placeholder shows while it is empty.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField final : public Selectable, public Drawable {
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  // Most characters the text may hold; 0 for no limit.
  int characterLimit = 0;
  Vec4 caretColor{0.2f, 0.2f, 0.2f, 1.0f};
  float caretWidth = 2.0f;  // canvas units
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the character limit; fires onValueChanged when it changes.
  void setText(std::string_view s);

  bool isFocused() const { return focused_; }
  void activate();
  // Ends editing and fires onEndEdit.
  void deactivate();

  // Typed characters, as the keyboard delivers them: '\b' erases, '\n' or '\r' submits.
  void typeText(std::string_view chars);
  void backspace();
  void deleteForward();
  void moveCaret(int characters);
  void caretToStart() { caret_ = 0; }
  void caretToEnd() { caret_ = text_.size(); }
  std::size_t caretPosition() const { return caret_; }  // in bytes

  void onPointerDown(const PointerEvent& e) override;
  void onDisable() override;
  void onWake() override;
  void draw(DrawContext& ctx) override;

 private:
  void changed();
  void insert(std::string_view utf8);
  std::size_t characters() const;

  std::string text_;
  std::size_t caret_ = 0;
  bool focused_ = false;
  float focusTime_ = 0.0f;
};

}  // namespace engine
