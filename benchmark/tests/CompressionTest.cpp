/*
 * Works the processor and the heap by packing the same text again and again, keeping all the
 * results, then unpacking them. Both phases share one vector used as a stack: it grows by one
 * entry a frame, then shrinks by one a frame, and the test completes once it is empty.
 */
#include "benchmark/tests/CompressionTest.h"

#include <cstdint>
#include <vector>

#include "engine/services/Compression.h"

using namespace engine;

namespace {
constexpr const char* kSedUt =
    "Sed ut perspiciatis unde omnis iste natus error sit voluptatem accusantium doloremque laudantium, totam rem "
    "aperiam, eaque ipsa quae ab illo inventore veritatis et quasi architecto beatae vitae dicta sunt explicabo. Nemo "
    "enim ipsam voluptatem quia voluptas sit aspernatur aut odit aut fugit, sed quia consequuntur magni dolores eos "
    "qui ratione voluptatem sequi nesciunt. Neque porro quisquam est, qui dolorem ipsum quia dolor sit amet, "
    "consectetur, adipisci velit, sed quia non numquam eius modi tempora incidunt ut labore et dolore magnam aliquam "
    "quaerat voluptatem. Ut enim ad minima veniam, quis nostrum exercitationem ullam corporis suscipit laboriosam, "
    "nisi ut aliquid ex ea commodi consequatur? Quis autem vel eum iure reprehenderit qui in ea voluptate velit esse "
    "quam nihil molestiae consequatur, vel illum qui dolorem eum fugiat quo voluptas nulla pariatur?";
}  // namespace

CompressionTest::CompressionTest() : Text(kSedUt) {}

Routine CompressionTest::Execute() {
  std::vector<std::vector<std::uint8_t>> compressed;
  for (int i = 0; i < LoopCount; ++i) {
    // 9 is zlib's best-compression level, which spends speed to gain size.
    compressed.push_back(Compression::compress(Text, 9));
    co_await NextFrame();
  }
  co_await EndOfFrame();
  while (!compressed.empty()) {
    // The back entry is unpacked before it is popped, so the loop ends by itself, after ten rounds
    // with LoopCount 10.
    const auto text = Compression::decompress(compressed.back());
    (void)text;
    compressed.pop_back();
    co_await NextFrame();
  }
  CompleteTest();
}
