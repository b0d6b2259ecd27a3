// Images decoded within bounds, and fetched from a loopback server while frames keep running.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ScriptedServer.h"
#include "TestImages.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/services/Http.h"
#include "engine/services/ImageDecode.h"
#include "engine/services/ImageDownload.h"

using namespace engine;

namespace {
// A view, not a copy: the string must outlive the span.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Looks again until done, as the house-advert routine does, but without a game around it.
bool finish(ImageDownload& d, int* looks = nullptr) {
  // At most 1000 looks with 10 ms between them, so a stuck download fails the test after ten
  // seconds or a little more instead of hanging it.
  for (int i = 0; i < 1000; ++i) {
    if (d.isDone()) return true;
    // Counts only the looks that found the download unfinished; one that is done at once leaves
    // the count at zero.
    if (looks) ++*looks;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}
}  // namespace

// The JPEG's first Huffman table made to claim 300 codes: 16 counts after its class byte.
std::string jpegWithHugeTable(std::string jpeg) {
  const auto dht = jpeg.find("\xff\xc4");
  // Without a table the result is empty, and the test case would then fail with "no bytes" in
  // place of the table error it expects.
  if (dht == std::string::npos) return {};
  // Two marker bytes, two length bytes and the class byte come before the counts.
  const std::size_t counts = dht + 5;
  // The real counts are cleared first, so the total is exactly the 300 written below.
  for (int i = 0; i < 16; ++i) jpeg[counts + i] = 0;
  // A count is a single byte and stops at 255, so 300 codes have to be split over two code
  // lengths.
  jpeg[counts + 7] = static_cast<char>(150);
  jpeg[counts + 8] = static_cast<char>(150);
  return jpeg;
}

TEST(ImageDecode, DecodesWithinItsBoundsAndRefusesEverythingElse) {
  // A PNG starts with an 8-byte signature and a 25-byte header chunk, so the cut at 33 below keeps
  // both whole and the cut at 8 keeps the signature alone.
  const std::string good = pngBytes(4, 2);
  const std::string jpeg = jpegBytes(8, 8);
  // A chunk after the header says it is a gigabyte long.
  std::string hugeChunk = good.substr(0, 33) + std::string("\x40\x00\x00\x00IDAT", 8) + std::string(40, 'x');
  // One pixel over the width limit of 64 and well inside the height limit, so only the width can
  // be the reason for refusal.
  const std::string wide = pngBytes(65, 4);
  ImageLimits small;
  small.maxWidth = small.maxHeight = 64;
  small.maxBytes = 4000;
  // The error field is a fragment to look for in the message. An empty fragment is found in any
  // text, so the good rows are judged by ok alone.
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    const char* error;
  } cases[] = {
      {"a good PNG", good, true, ""},
      {"no bytes", "", false, "no bytes"},
      {"text", "<html>not found</html>", false, "not an image"},
      // A BMP is a picture, but not a format house adverts come in.
      {"a BMP", std::string("BM") + std::string(60, '\0'), false, "not an image"},
      {"a PNG header and nothing after", good.substr(0, 8), false, "not a readable image"},
      {"a PNG chunk longer than the file", hugeChunk, false, "runs past the end"},
      {"a JPEG", jpeg, true, ""},
      {"a JPEG with an oversized Huffman table", jpegWithHugeTable(jpeg), false, "table is larger"},
      {"a cut PNG", good.substr(0, good.size() / 2), false, "not a readable image"},
      {"wider than allowed", wide, false, "65 x 4 pixels"},
      {"more bytes than allowed", good + std::string(5000, '\0'), false, "bytes is more than 4000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedImage d = decodeImage(bytesOf(c.bytes), small);
    EXPECT_EQ(d.ok(), c.ok);
    EXPECT_NE(d.error.find(c.error), std::string::npos) << d.error;
    if (!c.ok) {
      EXPECT_TRUE(d.rgba.empty());
    }
  }
  // No limits are passed this time, so the defaults apply.
  const DecodedImage d = decodeImage(bytesOf(good));
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d.width, 4);
  EXPECT_EQ(d.height, 2);
  // Rows run from the bottom: the red corner pixel comes first.
  EXPECT_EQ(d.rgba[0], 0xff);
  EXPECT_EQ(d.rgba[1], 0x00);
  // Four bytes make a pixel, so index 4 is the red value of the second pixel in the bottom row.
  EXPECT_EQ(d.rgba[4], 0x99);
}

TEST(ImageDownload, FetchesFromLoopbackAndFailsOnEveryBadAnswer) {
  ScriptedServer server;
  server.set("/logo.png", {200, pngBytes(8, 4), "image/png"});
  server.set("/page.png", {200, "<html>oops</html>", "text/html"});
  // It begins with a complete PNG and is padded past the 2000-byte limit, so its size is what must
  // fail it.
  server.set("/huge.png", {200, pngBytes(8, 4) + std::string(3000, 'x'), "image/png"});
  server.set("/broken.png", {500, "", "text/plain"});
  ImageLimits limits;
  limits.maxBytes = 2000;
  // The asked field tells whether a request should reach the server at all: a bad answer is found
  // out after asking, a refused address before.
  struct Case {
    std::string url;
    bool ok;
    bool asked;
  } cases[] = {
      {server.url("/logo.png"), true, true},
      {server.url("/missing.png"), false, true},
      {server.url("/broken.png"), false, true},
      {server.url("/page.png"), false, true},
      {server.url("/huge.png"), false, true},
      {"http://games.example.com/logo.png", false, false},  // plain http off this machine
      {"ftp://127.0.0.1/logo.png", false, false},
      {"", false, false},
  };
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The server keeps its requests across the rows, so each row compares against the count before
    // it.
    const auto before = server.requests().size();
    ImageDownload d = ImageDownload::start(c.url, limits);
    ASSERT_TRUE(finish(d));
    EXPECT_EQ(d.succeeded(), c.ok) << d.error();
    EXPECT_EQ(d.error().empty(), c.ok);
    EXPECT_EQ(server.requests().size() > before, c.asked);
    if (c.ok) {
      ASSERT_TRUE(d.texture());
      EXPECT_EQ(d.texture()->width(), 8);
      // Row 0 is the bottom one, so this is the red corner pixel, now read through the finished
      // texture.
      EXPECT_EQ(d.texture()->getPixel(0, 0), Vec4(1, 0, 0, 1));
    }
  }
  EXPECT_TRUE(log.contains(LogLevel::Warning, "only https addresses are fetched"));
}

TEST(ImageDownload, ArrivesWhileTheCallerKeepsGoing) {
  ScriptedServer server;
  server.set("/slow.png", {200, pngBytes(2, 2), "image/png", 300});
  ImageDownload d = ImageDownload::start(server.url("/slow.png"));
  int looks = 0;
  ASSERT_TRUE(finish(d, &looks));
  EXPECT_TRUE(d.succeeded());
  // Each look came back at once while the server held the answer, so the caller ran on.
  EXPECT_GE(looks, 5);
}

TEST(Http, SecureOnlyFetchesHttpsAndLoopbackHttpAndNothingElse) {
  LogCapture log;
  HttpOptions o;
  o.secureOnly = true;
  o.timeoutMs = 2000;
  // A private network address and a name that merely begins with 127 are not loopback, so plain
  // http to them is refused; status 0 means no answer was ever received.
  for (const char* url : {"http://example.com/list", "http://10.0.0.1/list", "http://127.example.com/", "file:///etc/passwd"}) {
    const HttpResponse r = Http::get(url, o);
    EXPECT_FALSE(r.ok()) << url;
    EXPECT_EQ(r.status, 0) << url;
  }
  ScriptedServer server;
  server.set("/list", {200, "{}", "application/json"});
  EXPECT_TRUE(Http::get(server.url("/list"), o).ok());
  // Takes the port from after the last colon of the base address, as a scheme has a colon of its
  // own, and reaches the same server by the name localhost.
  EXPECT_TRUE(Http::get("http://localhost:" + server.base().substr(server.base().rfind(':') + 1) + "/list", o).ok());
}
