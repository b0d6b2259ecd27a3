/*
 * Writes, reads and deletes files by name through Files and checks the outcome against the real
 * file system under the TestWorld's data folder. The second test gives every operation names that
 * are absolute, climb out or pass through a link, and expects each to be refused and logged with
 * the file outside untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/services/Files.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(Files, WriteReadReplaceAndDeleteInTheDataDir) {
  TestWorld w;
  const std::string text = "Sed ut perspiciatis unde omnis iste natus error\n\xc3\xa9t\xc3\xa9";
  EXPECT_TRUE(Files::writeText("jsonTest5.txt", "old content that is longer"));
  EXPECT_TRUE(Files::writeText("jsonTest5.txt", text));
  EXPECT_EQ(Files::readText("jsonTest5.txt"), text);
  // Reads around Files and in binary, so the line break and the UTF-8 bytes are compared as
  // stored.
  std::ifstream direct(w.dataDir() / "jsonTest5.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(direct), {}), text);
  // Neither folder exists yet; the write has to create them.
  EXPECT_TRUE(Files::writeText("sub/dir/empty.txt", ""));
  EXPECT_EQ(Files::readText("sub/dir/empty.txt"), "");
  EXPECT_TRUE(Files::exists("./sub/dir/empty.txt"));

  EXPECT_TRUE(Files::remove("jsonTest5.txt"));
  EXPECT_FALSE(Files::exists("jsonTest5.txt"));
  EXPECT_FALSE(Files::remove("jsonTest5.txt"));
  // A missing file gives no value, unlike an empty file, which gives an empty string.
  EXPECT_FALSE(Files::readText("jsonTest5.txt"));
  LogCapture log;
  EXPECT_FALSE(Files::remove("sub"));  // a folder is not deleted as a file
  EXPECT_TRUE(fs::exists(w.dataDir() / "sub/dir/empty.txt"));
}

TEST(Files, NamesCannotEscapeTheDataDir) {
  TestWorld w;
  // The sibling's path begins with the data folder's full path, so a check that only compared text
  // prefixes would take it for inside.
  const fs::path outside = w.dataDir().parent_path() / (w.dataDir().filename().string() + "-outside");
  fs::create_directories(outside);
  { std::ofstream(outside / "secret.txt") << "keep"; }
  fs::create_symlink(outside, w.dataDir() / "link");

  const std::string names[] = {
      "",
      "/etc/passwd",
      (outside / "secret.txt").string(),
      "../secret.txt",
      "a/../../secret.txt",
      "..",
      "sub/..",
      "link/secret.txt",  // a symbolic link inside that points outside
      std::string("a\0b", 3),
  };
  LogCapture log;
  for (const std::string& name : names) {
    EXPECT_FALSE(Files::resolve(name)) << name;
    EXPECT_FALSE(Files::writeText(name, "x")) << name;
    EXPECT_FALSE(Files::readText(name)) << name;
    EXPECT_FALSE(Files::remove(name)) << name;
  }
  // Nine names through four operations make at least 36 lines.
  EXPECT_GE(log.count("Files: "), 4 * static_cast<int>(std::size(names)));
  std::ifstream secret(outside / "secret.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(secret), {}), "keep");
  fs::remove_all(outside);
}
