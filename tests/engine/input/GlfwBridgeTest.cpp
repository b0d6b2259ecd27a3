// The GLFW bridge on a real (hidden) window; skipped where there is no display.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "engine/core/TestWorld.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

// Kept outside the test because GLFW takes plain function pointers, which cannot capture a local
// counter.
int earlierKeys = 0;
void earlierKeyCallback(GLFWwindow*, int, int, int, int) { ++earlierKeys; }

TEST(GlfwBridge, WindowCallbacksBecomeInputAndEarlierCallbacksStillRun) {
  if (!glfwInit()) GTEST_SKIP() << "no display";
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  GLFWwindow* win = glfwCreateWindow(640, 360, "input", nullptr, nullptr);
  if (!win) {
    // GTEST_SKIP returns from the test, so GLFW has to be shut down first.
    glfwTerminate();
    GTEST_SKIP() << "no window";
  }
  // Set before attachWindow, so the bridge finds a callback to pass events on to.
  glfwSetKeyCallback(win, earlierKeyCallback);
  {
    // The inner scope ends the world and its input module while the window still exists.
    TestWorld w;
    auto& input = w.engine().addModule(std::make_unique<InputSystem>());
    input.attachWindow(win);
    EXPECT_EQ(input.screenSize(), (Vec2{640, 360}));

    // Call what GLFW would call, as its event loop does.
    GLFWkeyfun key = glfwSetKeyCallback(win, nullptr);
    // Each setter returns the callback it replaces, so passing null takes the bridge's function
    // out and hands it over to be called by hand.
    GLFWmousebuttonfun button = glfwSetMouseButtonCallback(win, nullptr);
    GLFWcursorposfun cursor = glfwSetCursorPosCallback(win, nullptr);
    GLFWcharfun chr = glfwSetCharCallback(win, nullptr);
    GLFWscrollfun scroll = glfwSetScrollCallback(win, nullptr);
    ASSERT_TRUE(key && button && cursor && chr && scroll);
    key(win, GLFW_KEY_LEFT, 0, GLFW_PRESS, 0);
    key(win, GLFW_KEY_M, 0, GLFW_PRESS, 0);
    key(win, GLFW_KEY_M, 0, GLFW_REPEAT, 0);
    chr(win, 'm');
    cursor(win, 12.5, 40.0);
    button(win, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    scroll(win, 0, -1);
    w.step();
    // Two presses and one repeat; the typed character does not go through the key callback.
    EXPECT_EQ(earlierKeys, 3);
    EXPECT_TRUE(Input::getKeyDown(Key::M));
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);
    EXPECT_EQ(Input::inputString(), "m");
    EXPECT_EQ(Input::mousePosition(), (Vec2{12.5f, 40.0f}));
    // The left button press also shows up as a touch.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, -1}));
    // The bridge's key callback goes back in before detaching, so the window is found as the
    // bridge left it.
    glfwSetKeyCallback(win, key);

    // Detaching gives the window its earlier callback back.
    input.attachWindow(nullptr);
    EXPECT_EQ(glfwSetKeyCallback(win, nullptr), &earlierKeyCallback);
  }
  glfwDestroyWindow(win);
  glfwTerminate();
}

}  // namespace
