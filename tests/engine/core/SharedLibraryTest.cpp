#include "engine/core/SharedLibrary.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace engine;

// A library opened at run time binds what it has; what is missing is logged under the feature's name
// and leaves the caller a null to refuse the feature with, never a crash.
TEST(SharedLibrary, BindsWhatItHasAndSaysWhatIsMissing) {
  LogCapture log;
  const SharedLibrary math("libm.so.6", "Maths");
  ASSERT_TRUE(math.isOpen());
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(math.bind("cos", cosine));
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  void (*none)() = nullptr;
  EXPECT_FALSE(math.bind("no_such_function_here", none));
  EXPECT_EQ(none, nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Maths: libm.so.6 has no no_such_function_here"));

  const SharedLibrary missing("libno-such-library.so.9", "Downloads");
  EXPECT_FALSE(missing.isOpen());
  EXPECT_FALSE(missing.bind("cos", cosine));
  EXPECT_EQ(cosine, nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Downloads: cannot open libno-such-library.so.9"));
}
